// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/tableau.h"

#include <algorithm>
#include <atomic>

namespace workflow {

// Rows are stored as one byte string plus the end offset of each stored cell, and a new table
// starts with its header row alone. Writing a cell goes through fixeLigne, which rebuilds the row
// and stores nothing for trailing empty cells. Setters ignore positions outside the table, so its
// size must be fixed before it is filled.
TableauDepouillement::TableauDepouillement() : lignes_(1)
{
}

void TableauDepouillement::nouvelleGeneration()
{
    // One counter for all tables, atomic so that calls from several threads draw different
    // numbers. It gives 1 first, leaving 0 to tables that never called this.
    static std::atomic<std::uint64_t> derniere{0};
    generation_ = ++derniere;
}

void TableauDepouillement::fixeNbColonnes(int nombre)
{
    nombre = std::max(nombre, 0);
    // Only shrinking touches the rows: ends {3, 3, 7} cut to 2 columns leave {3, 3} and 3 bytes.
    // Growing needs nothing, as a cell past the stored ends reads as empty.
    if (nombre < nbColonnes_) {
        for (auto& ligne : lignes_) {
            if (static_cast<int>(ligne.fins.size()) > nombre) {
                ligne.fins.resize(static_cast<std::size_t>(nombre));
                ligne.octets.resize(ligne.fins.empty() ? 0 : ligne.fins.back());
            }
        }
    }
    nbColonnes_ = nombre;
}

void TableauDepouillement::fixeNbLignes(int nombre)
{
    lignes_.resize(static_cast<std::size_t>(std::max(nombre, 0)));
}

// The views point into `ligne.octets` and last only until it changes. "abcd" with ends {2, 2, 4}
// gives "ab", "" and "cd".
std::vector<std::string_view> TableauDepouillement::Cellules(const Ligne& ligne)
{
    std::vector<std::string_view> cellules;
    cellules.reserve(ligne.fins.size());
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
    // Writing past the last stored cell fills the gap with empty ones.
    if (static_cast<int>(copies.size()) <= colonne)
        copies.resize(static_cast<std::size_t>(colonne) + 1);
    copies[static_cast<std::size_t>(colonne)] = texte;
    fixeLigne(ligne, std::vector<std::string_view>(copies.begin(), copies.end()));
}

void TableauDepouillement::fixeLigne(int ligne, const std::vector<std::string_view>& cellules)
{
    if (ligne < 0 || ligne >= nbLignes())
        return;
    // Cells beyond the table's columns are dropped, then the empty ones at the end: {"a", "", "b",
    // ""} is stored as "ab" with ends {1, 1, 2}.
    std::size_t stockees = std::min(cellules.size(), static_cast<std::size_t>(nbColonnes_));
    while (stockees > 0 && cellules[stockees - 1].empty())
        --stockees;
    // Built apart and moved in last, so `cellules` may point into the very row being replaced.
    Ligne nouvelle;
    std::size_t taille = 0;
    for (std::size_t i = 0; i < stockees; ++i)
        taille += cellules[i].size();
    nouvelle.octets.reserve(taille);
    nouvelle.fins.reserve(stockees);
    for (std::size_t i = 0; i < stockees; ++i) {
        nouvelle.octets.append(cellules[i]);
        nouvelle.fins.push_back(static_cast<std::uint32_t>(nouvelle.octets.size()));
    }
    Ligne& cible = lignes_[static_cast<std::size_t>(ligne)];
    cible.octets = std::move(nouvelle.octets);
    cible.fins = std::move(nouvelle.fins);
}

const std::string& TableauDepouillement::fichier(int ligne) const
{
    // The result is a reference, so the empty name must outlive the call.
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
