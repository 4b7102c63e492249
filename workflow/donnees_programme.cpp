// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/donnees_programme.h"

#include "esd/chemins.h"
#include "esd/configuration.h"
#include "esd/fichier.h"

namespace workflow {

std::string DossierDeDonnees(const std::string& nom)
{
    std::string programme = esd::DossierConfiguration("talvorin");
    // The test must stay ahead of pop_back, which is undefined on an empty string.
    if (programme.empty())
        return {};
    programme.pop_back();
    const std::string dossier = esd::JoinsChemin(programme, nom);
    // The parent is created first, since the folder goes inside it; if either creation fails, the
    // caller gets an empty path.
    return esd::CreeDossierManquant(programme) && esd::CreeDossierManquant(dossier) ? dossier : std::string();
}

}  // namespace workflow
