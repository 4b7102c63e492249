// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pagedepouillement.h"

// "4. Dépouillement": builds the table from a folder of answer text files;
// its messages area reports the collections and the tallies.
class PageDepouillement : public Page, private Ui_PageDepouillement {
    Q_OBJECT

public:
    PageDepouillement(Session& session, QWidget* parent);

    // The tally of the folder a collection named, else that folder's field.
    QWidget* controleDArrivee() const override;
    // The folder of the field, and the table, tallied again from the folder
    // tallied last when it is still there.
    void gardeEtat(Reprise& reprise) const override;
    void reprendEtat(const Reprise& reprise) override;

private:
    void ButtonDepouillerClick();
    // False when the tally could not run, or the user kept the answer being
    // corrected.
    bool depouille(const std::string& dossier);
    void rapporte(const QStringList& lignes);
};
