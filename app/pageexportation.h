// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pageexportation.h"

// "7. Exportation du tableau": saves the table in one of the export formats.
class PageExportation : public Page, private Ui_PageExportation {
    Q_OBJECT

public:
    PageExportation(Session& session, QWidget* parent);

    // The file's name while it has none, else the button that saves.
    QWidget* controleDArrivee() const override;
    // The format and the file's name.
    void gardeEtat(Reprise& reprise) const override;
    void reprendEtat(const Reprise& reprise) override;

private:
    void ButtonEnregistrerTableauClick();
    // The export formats' list, from the one table of formats.
    void remplitFormats();
    // The file name's extension and the file browser's filter follow the
    // chosen format.
    void suitLeFormat();
    // Whether the export may write `fichier`: a file already there is
    // replaced only once the user said so, in the save dialog or here.
    bool remplacementAccepte(const QString& fichier);

    // The file that the user last agreed to replace, or that the export wrote.
    QString remplacementConfirme_;
};
