// SPDX-License-Identifier: GPL-3.0-or-later
#include "modeletableau.h"

#include <algorithm>
#include <string>

#include "workflow/listing.h"

namespace {

QString Texte(std::string_view octets)
{
    return QString::fromUtf8(octets.data(), static_cast<qsizetype>(octets.size()));
}

}  // namespace

ModeleTableau::ModeleTableau(workflow::TableauDepouillement& tableau, QObject* parent)
    : QAbstractTableModel(parent), tableau_(tableau), lignes_(tableau.nbLignes() - LignesFixes),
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
    return Texte(tableau_.enTete(section));
}

int ModeleTableau::LigneTableau(int ligneGrille) const
{
    const auto i = static_cast<std::size_t>(ligneGrille);
    return ligneGrille >= 0 && i < tableauDeGrille_.size() ? tableauDeGrille_[i] : ligneGrille + LignesFixes;
}

int ModeleTableau::LigneGrille(int ligneTableau) const
{
    const auto i = static_cast<std::size_t>(ligneTableau);
    return ligneTableau >= 0 && i < grilleDeTableau_.size() ? grilleDeTableau_[i] : ligneTableau - LignesFixes;
}

void ModeleTableau::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= colonnes_)
        return;
    std::vector<std::string> textes(static_cast<std::size_t>(lignes_));
    std::vector<const std::string*> cles(textes.size());
    for (std::size_t i = 0; i < textes.size(); ++i) {
        textes[i] = tableau_.cellule(column, static_cast<int>(i) + LignesFixes);
        cles[i] = &textes[i];
    }
    std::vector<std::size_t> ordre = workflow::OrdreDesNoms(cles);
    if (order == Qt::DescendingOrder)
        std::reverse(ordre.begin(), ordre.end());

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList avant = persistentIndexList();
    std::vector<int> lignesTableau;
    lignesTableau.reserve(static_cast<std::size_t>(avant.size()));
    for (const QModelIndex& index : avant)
        lignesTableau.push_back(LigneTableau(index.row()));
    tableauDeGrille_.assign(ordre.size(), 0);
    grilleDeTableau_.assign(ordre.size() + LignesFixes, -1);
    for (std::size_t grille = 0; grille < ordre.size(); ++grille) {
        const int ligne = static_cast<int>(ordre[grille]) + LignesFixes;
        tableauDeGrille_[grille] = ligne;
        grilleDeTableau_[static_cast<std::size_t>(ligne)] = static_cast<int>(grille);
    }
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (qsizetype i = 0; i < avant.size(); ++i)
        apres.push_back(index(LigneGrille(lignesTableau[static_cast<std::size_t>(i)]), avant[i].column()));
    changePersistentIndexList(avant, apres);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeleTableau::reconstruit(const std::function<void()>& travail)
{
    beginResetModel();
    tableauDeGrille_.clear();
    grilleDeTableau_.clear();
    const auto termine = [this] {
        lignes_ = tableau_.nbLignes() - LignesFixes;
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
