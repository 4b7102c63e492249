// SPDX-License-Identifier: GPL-3.0-or-later
#include "modeletableau.h"

namespace {

QString Texte(std::string_view octets)
{
    return QString::fromUtf8(octets.data(), static_cast<qsizetype>(octets.size()));
}

}  // namespace

ModeleTableau::ModeleTableau(workflow::TableauDepouillement& tableau, QObject* parent)
    : QAbstractTableModel(parent), tableau_(tableau), lignes_(LigneGrille(tableau.nbLignes())),
      colonnes_(tableau.nbColonnes())
{
}

int ModeleTableau::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lignes_;
}

int ModeleTableau::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colonnes_;
}

QVariant ModeleTableau::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Texte(tableau_.cellule(index.column(), LigneTableau(index.row())));
}

QVariant ModeleTableau::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Texte(tableau_.cellule(section, 0));
}

void ModeleTableau::reconstruit(const std::function<void()>& travail)
{
    beginResetModel();
    const auto termine = [this] {
        lignes_ = LigneGrille(tableau_.nbLignes());
        colonnes_ = tableau_.nbColonnes();
        endResetModel();
    };
    try {
        travail();
    } catch (...) {
        termine();
        throw;
    }
    termine();
}

void ModeleTableau::actualiseLigne(int ligneTableau)
{
    if (tableau_.nbColonnes() > colonnes_) {
        beginInsertColumns({}, colonnes_, tableau_.nbColonnes() - 1);
        colonnes_ = tableau_.nbColonnes();
        endInsertColumns();
    }
    const int ligne = LigneGrille(ligneTableau);
    if (ligne >= 0 && ligne < lignes_)
        emit dataChanged(index(ligne, 0), index(ligne, colonnes_ - 1));
    else
        emit headerDataChanged(Qt::Horizontal, 0, colonnes_ - 1);
}
