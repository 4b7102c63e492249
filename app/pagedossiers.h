// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "page.h"
#include "ui_pagedossiers.h"

// "1. Dossiers": the mail program's "Réponses" folder and the working
// folder, kept from one run to the next in the preferences file.
class PageDossiers : public Page, private Ui_PageDossiers {
    Q_OBJECT

public:
    PageDossiers(Session& session, QWidget* parent);

    // Fills the two fields and the browse roots from the preferences file;
    // false when it could not be opened.
    bool chargePreferences();

private:
    void ButtonEnregistrerCheminsDossiersClick();
    std::string cheminPreferences() const;
};
