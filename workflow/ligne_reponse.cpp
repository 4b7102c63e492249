// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/ligne_reponse.h"

#include <string>
#include <string_view>
#include <vector>

namespace workflow {

void EcritReponse(TableauDepouillement& tableau, int ligne, const parsing::TQuestionnaire& reponse)
{
    const int n = reponse.NbreChamps;
    if (tableau.nbColonnes() < n + 3)
        tableau.fixeNbColonnes(n + 2);
    std::vector<std::string_view> cellules;
    const std::string nombre = std::to_string(n);
    if (n >= 0) {
        cellules.reserve(static_cast<std::size_t>(n) + 2);
        cellules.push_back(reponse.Champ[0]);
        cellules.push_back(nombre);
        for (int k = 1; k <= n; ++k)
            cellules.push_back(reponse.Champ[static_cast<std::size_t>(k)]);
    }
    tableau.fixeLigne(ligne, cellules);
}

}  // namespace workflow
