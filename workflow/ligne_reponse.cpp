// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/ligne_reponse.h"

#include <string>
#include <string_view>
#include <vector>

namespace workflow {

// Lays an answer out as one table row: the table is widened first if needed, then the cells are
// handed over in a single call.
void EcritReponse(TableauDepouillement& tableau, int ligne, const parsing::TQuestionnaire& reponse)
{
    const int n = reponse.NbreChamps;
    const int colonnes = ColonneDuChamp(n) + 1;
    if (tableau.nbColonnes() < colonnes)
        tableau.fixeNbColonnes(colonnes);
    std::vector<std::string_view> cellules;
    // Kept in a named string because cellules holds only a view of it.
    const std::string nombre = std::to_string(n);
    // A negative count leaves cellules empty, which blanks the row.
    if (n >= 0) {
        cellules.resize(static_cast<std::size_t>(colonnes));
        cellules[ColonneExpediteur] = reponse.Champ[0];
        cellules[ColonneNombreDeChamps] = nombre;
        for (int k = 1; k <= n; ++k)
            cellules[static_cast<std::size_t>(ColonneDuChamp(k))] = reponse.Champ[static_cast<std::size_t>(k)];
    }
    tableau.fixeLigne(ligne, cellules);
}

}  // namespace workflow
