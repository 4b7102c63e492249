// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pageexportation.h"

// "7. Exportation du tableau": saves the table in one of the export formats.
class PageExportation : public Page, private Ui_PageExportation {
    Q_OBJECT

public:
    PageExportation(Session& session, QWidget* parent);

private:
    void ButtonEnregistrerTableauClick();
    // The export formats' list and the file browser's filter, from the one
    // table of formats.
    void remplitFormats();
    int indexFormat() const;
};
