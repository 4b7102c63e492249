// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/ligne_reponse.h"

#include <string>
#include <string_view>
#include <vector>

namespace workflow {

LigneDeReponse LigneDe(const parsing::Extracteur& reponse)
{
    const int n = reponse.nombreDeChamps();
    LigneDeReponse ligne{n, {}, {}};
    if (n < 0)
        return ligne;
    std::vector<std::string_view> cellules(static_cast<std::size_t>(ColonneDuChamp(n) + 1));
    std::vector<std::string_view> libelles(static_cast<std::size_t>(n));
    const std::string nombre = std::to_string(n);
    cellules[ColonneExpediteur] = reponse.expediteur();
    cellules[ColonneNombreDeChamps] = nombre;
    for (int k = 1; k <= n; ++k) {
        cellules[static_cast<std::size_t>(ColonneDuChamp(k))] = reponse.champ(k);
        libelles[static_cast<std::size_t>(k - 1)] = reponse.libelle(k);
    }
    ligne.cellules = CellulesLigne(cellules);
    ligne.libelles = CellulesLigne(libelles);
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
