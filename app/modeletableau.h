// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include <functional>

#include "workflow/tableau.h"

// The tally table as the grid shows it: the table's row 0 is the grid's
// fixed header, and its answer rows are the grid's rows. Cells are read on
// demand, so a table of any size costs the view nothing more than its screen.
class ModeleTableau : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeleTableau(workflow::TableauDepouillement& tableau, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The one mapping between the grid's rows and the table's.
    static int LigneTableau(int ligneGrille) { return ligneGrille + LignesFixes; }
    static int LigneGrille(int ligneTableau) { return ligneTableau - LignesFixes; }

    // Runs `travail`, which may rebuild the whole table, and shows the result
    // even when it throws.
    void reconstruit(const std::function<void()>& travail);
    // Shows row `ligneTableau` again after it was rewritten, with the columns
    // that the rewrite may have added.
    void actualiseLigne(int ligneTableau);

private:
    static constexpr int LignesFixes = 1;

    workflow::TableauDepouillement& tableau_;
    // The counts the view was last told about: the table may change under
    // the model only between the notifications that announce it.
    int lignes_;
    int colonnes_;
};
