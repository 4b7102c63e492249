// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/donnees_programme.h"

#include "esd/chemins.h"
#include "esd/configuration.h"
#include "esd/fichier.h"

namespace workflow {

bool CreeDossierManquant(const std::string& chemin)
{
    return esd::CreeDossier(chemin) || esd::DossierExiste(chemin);
}

std::string DossierDeDonnees(const std::string& nom)
{
    std::string programme = esd::DossierConfiguration("talvorin");
    if (programme.empty())
        return {};
    programme.pop_back();
    const std::string dossier = esd::JoinsChemin(programme, nom);
    return CreeDossierManquant(programme) && CreeDossierManquant(dossier) ? dossier : std::string();
}

}  // namespace workflow
