// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pagetableau.h"

// "5. Tableau": the tally table, one row per answer; a row opens for
// correction.
class PageTableau : public Page, private Ui_PageTableau {
    Q_OBJECT

public:
    PageTableau(Session& session, QWidget* parent);

    QWidget* controleDArrivee() const override { return StringGridDepouillement; }

private:
    void ButtonVersCorrigibleClick();
    void ButtonExporterClick();
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // The uppermost selected row of the table; the current row when none is
    // selected; its header row when there is no current row either.
    int ligneSel() const;
    void selectionnePremiereReponse();
    // Each column as wide as its texts, up to a limit that keeps a long
    // remark from pushing the other columns out of sight.
    void ajusteColonnes();
    // Rows stay selected across the columns that a correction may have added.
    void etendSelection();
    void selectionneLignes(const QList<int>& lignesTableau);
};
