// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <vector>

#include "workflow/tableau.h"

// The tally table as the grid shows it: the table's row 0 is the grid's
// fixed header, under each question's label, and its answer rows are the
// grid's rows, in the table's order or sorted by a column. Cells are read on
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
    int LigneTableau(int ligneGrille) const;
    int LigneGrille(int ligneTableau) const;

    // The answer rows in the order of a column's texts, in the collation of
    // the folder listing (letter case aside), or in the reverse order; a new
    // table comes in its own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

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
    // Sorted: the table row of each grid row, and the grid row of each table
    // row; empty in the table's order.
    std::vector<int> tableauDeGrille_;
    std::vector<int> grilleDeTableau_;
};
