// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/ligne_reponse.h"

#include <string>
#include <string_view>
#include <vector>

namespace workflow {

namespace {

// `champ(k)` gives field k, from 1 to `n`.
template <typename Champ> LigneDeReponse Ligne(std::string_view expediteur, int n, Champ champ)
{
    LigneDeReponse ligne{n, {}};
    if (n < 0)
        return ligne;
    std::vector<std::string_view> cellules(static_cast<std::size_t>(ColonneDuChamp(n) + 1));
    const std::string nombre = std::to_string(n);
    cellules[ColonneExpediteur] = expediteur;
    cellules[ColonneNombreDeChamps] = nombre;
    for (int k = 1; k <= n; ++k)
        cellules[static_cast<std::size_t>(ColonneDuChamp(k))] = champ(k);
    ligne.cellules = CellulesLigne(cellules);
    return ligne;
}

}  // namespace

LigneDeReponse LigneDe(const parsing::Extracteur& reponse)
{
    return Ligne(reponse.expediteur(), reponse.nombreDeChamps(), [&](int k) { return reponse.champ(k); });
}

void EcritReponse(TableauDepouillement& tableau, int ligne, LigneDeReponse reponse)
{
    const int colonnes = ColonneDuChamp(reponse.nombreDeChamps) + 1;
    if (tableau.nbColonnes() < colonnes)
        tableau.fixeNbColonnes(colonnes);
    tableau.poseLigne(ligne, std::move(reponse.cellules));
}

void EcritReponse(TableauDepouillement& tableau, int ligne, const parsing::TQuestionnaire& reponse)
{
    EcritReponse(tableau, ligne, Ligne(reponse.Champ[0], reponse.NbreChamps, [&](int k) -> std::string_view {
        return reponse.Champ[static_cast<std::size_t>(k)];
    }));
}

}  // namespace workflow
