// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/resultats.h"

#include <filesystem>

#include "workflow/journal_envoi.h"

namespace workflow {

std::string ReferenceDuTableau(const TableauDepouillement& tableau)
{
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        if (const std::string_view reference = tableau.cellule(ColonneReference, r); !reference.empty())
            return std::string(reference);
    }
    const std::filesystem::path dossier(tableau.dossier());
    return (dossier.has_filename() ? dossier : dossier.parent_path()).filename().string();
}

Resultats CalculeResultats(const TableauDepouillement& tableau)
{
    Resultats resultats;
    resultats.reference = ReferenceDuTableau(tableau);
    resultats.reponses = static_cast<std::size_t>(std::max(tableau.nbLignes() - 1, 0));
    resultats.champs = Synthese(tableau);
    resultats.interroges = InterrogesEnregistres(tableau.dossier());
    if (resultats.interroges)
        resultats.participation
            = CompareAuxReponses(*resultats.interroges, tableau, InterrogesParReponse(tableau.dossier()));
    return resultats;
}

}  // namespace workflow
