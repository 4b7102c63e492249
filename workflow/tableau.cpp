// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/tableau.h"

#include <algorithm>
#include <atomic>

#include "esd/windows1252.h"

namespace workflow {

namespace {

// Keeps the first `colonnes` cells of a row, less the empty ones they end with.
void Coupe(std::string& octets, std::vector<std::uint32_t>& fins, std::size_t colonnes)
{
    // fins holds where each cell ends in octets, a cell starting where the one before ends. A row
    // already short enough is left untouched.
    if (fins.size() <= colonnes)
        return;
    fins.resize(colonnes);
    // An empty cell ends where the one before it does, or at 0 if it is the first. Ends {3, 3, 7}
    // cut to two cells give {3, 3}, then {3}, and the bytes are cut to 3.
    while (!fins.empty() && fins.back() == (fins.size() > 1 ? fins[fins.size() - 2] : 0))
        fins.pop_back();
    octets.resize(fins.empty() ? 0 : fins.back());
}

}  // namespace

// A new table already has row 0, the header row that enTete falls back on.
TableauDepouillement::TableauDepouillement() : lignes_(1)
{
}

void TableauDepouillement::nouvelleGeneration()
{
    // One counter for all tables, atomic so that two threads never draw the same number. The first
    // drawn is 1.
    static std::atomic<std::uint64_t> derniere{0};
    generation_ = ++derniere;
}

void TableauDepouillement::fixeNbColonnes(int nombre)
{
    nombre = std::max(nombre, 0);
    // Narrowing erases the cells cut off: widening again does not bring them back. Widening itself
    // touches no row.
    if (nombre < nbColonnes_) {
        for (auto& ligne : lignes_)
            Coupe(ligne.octets, ligne.fins, static_cast<std::size_t>(nombre));
    }
    nbColonnes_ = nombre;
}

void TableauDepouillement::fixeNbLignes(int nombre)
{
    // Rows removed take their file name with them; a negative number counts as 0.
    lignes_.resize(static_cast<std::size_t>(std::max(nombre, 0)));
}

std::vector<std::string_view> TableauDepouillement::Cellules(const Ligne& ligne)
{
    std::vector<std::string_view> cellules;
    cellules.reserve(ligne.fins.size());
    // Bytes "abcde" with ends {2, 2, 5} read as "ab", "" and "cde". The views point into the row
    // and hold only while it is unchanged.
    std::uint32_t debut = 0;
    for (const std::uint32_t fin : ligne.fins) {
        cellules.push_back(std::string_view(ligne.octets).substr(debut, fin - debut));
        debut = fin;
    }
    return cellules;
}

void TableauDepouillement::fixeCellule(int colonne, int ligne, std::string_view texte)
{
    if (ligne < 0 || ligne >= nbLignes() || colonne < 0 || colonne >= nbColonnes_)
        return;
    // Copies: the row that the views would point into is rebuilt.
    const auto actuelles = Cellules(lignes_[static_cast<std::size_t>(ligne)]);
    std::vector<std::string> copies(actuelles.begin(), actuelles.end());
    // A row does not store the empty cells at its end, so it may stop before this column. The
    // cells added up to it are empty, and fixeLigne trims again whatever stays empty at the end.
    if (static_cast<int>(copies.size()) <= colonne)
        copies.resize(static_cast<std::size_t>(colonne) + 1);
    copies[static_cast<std::size_t>(colonne)] = texte;
    fixeLigne(ligne, std::vector<std::string_view>(copies.begin(), copies.end()));
}

CellulesLigne::CellulesLigne(const std::vector<std::string_view>& cellules)
{
    // Only the empty cells at the end are dropped; one in the middle must stay, or those after it
    // would change column.
    std::size_t stockees = cellules.size();
    while (stockees > 0 && cellules[stockees - 1].empty())
        --stockees;
    std::size_t taille = 0;
    for (std::size_t i = 0; i < stockees; ++i)
        taille += cellules[i].size();
    octets_.reserve(taille);
    fins_.reserve(stockees);
    for (std::size_t i = 0; i < stockees; ++i) {
        // Decided cell by cell, so the stored bytes are UTF-8 even when a row mixes encodings: a
        // lone E9 is not valid UTF-8 and is stored as "é".
        if (esd::EstUtf8Valide(cellules[i]))
            octets_.append(cellules[i]);
        else
            octets_.append(esd::Windows1252VersUtf8(cellules[i]));
        // Taken after the append, as conversion can lengthen a cell.
        fins_.push_back(static_cast<std::uint32_t>(octets_.size()));
    }
}

void TableauDepouillement::fixeLigne(int ligne, const std::vector<std::string_view>& cellules)
{
    poseLigne(ligne, CellulesLigne(cellules));
}

void TableauDepouillement::poseLigne(int ligne, CellulesLigne cellules)
{
    if (ligne < 0 || ligne >= nbLignes())
        return;
    // CellulesLigne is built without knowing the table's width, so cells beyond it are cut here.
    // The row's file name is left as it was.
    Coupe(cellules.octets_, cellules.fins_, static_cast<std::size_t>(nbColonnes_));
    Ligne& cible = lignes_[static_cast<std::size_t>(ligne)];
    cible.octets = std::move(cellules.octets_);
    cible.fins = std::move(cellules.fins_);
}

std::string_view TableauDepouillement::libelle(int colonne) const
{
    return colonne < ColonneReference ? std::string_view()
                                      : libelles_.cellule(static_cast<std::size_t>(NumeroDuChamp(colonne) - 1));
}

std::string_view TableauDepouillement::enTete(int colonne) const
{
    // A label found wins over the cell of row 0.
    const std::string_view trouve = colonne < PremiereColonneDeChamp ? std::string_view() : libelle(colonne);
    return trouve.empty() ? cellule(colonne, 0) : trouve;
}

const std::string& TableauDepouillement::fichier(int ligne) const
{
    // Static, so that the reference returned for a row out of range stays valid.
    static const std::string aucun;
    if (ligne < 0 || ligne >= nbLignes())
        return aucun;
    return lignes_[static_cast<std::size_t>(ligne)].fichier;
}

void TableauDepouillement::fixeFichier(int ligne, std::string nom)
{
    if (ligne >= 0 && ligne < nbLignes())
        lignes_[static_cast<std::size_t>(ligne)].fichier = std::move(nom);
}

}  // namespace workflow
