// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/ligne_reponse.h"

#include <string>
#include <string_view>
#include <vector>

namespace workflow {

namespace {

// The views of a row, kept from row to row by each reading thread of a tally.
thread_local std::vector<std::string_view> Vues;

}  // namespace

LigneDeReponse LigneDe(const parsing::Extracteur& reponse)
{
    const int n = reponse.nombreDeChamps();
    LigneDeReponse ligne{n, {}};
    if (n < 0)
        return ligne;
    Vues.assign(static_cast<std::size_t>(ColonneDuChamp(n) + 1), {});
    const std::string nombre = std::to_string(n);
    Vues[ColonneExpediteur] = reponse.expediteur();
    Vues[ColonneNombreDeChamps] = nombre;
    for (int k = 1; k <= n; ++k)
        Vues[static_cast<std::size_t>(ColonneDuChamp(k))] = reponse.champ(k);
    ligne.cellules = CellulesLigne(Vues);
    return ligne;
}

void EcritReponse(TableauDepouillement& tableau, int ligne, LigneDeReponse reponse)
{
    const int colonnes = ColonneDuChamp(reponse.nombreDeChamps) + 1;
    if (tableau.nbColonnes() < colonnes)
        tableau.fixeNbColonnes(colonnes);
    tableau.poseLigne(ligne, std::move(reponse.cellules));
}

}  // namespace workflow
