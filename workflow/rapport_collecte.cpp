// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/rapport_collecte.h"

namespace workflow {

void RapportCollecte::ajoute(const std::string& message, messages::Raison raison, const std::string& detail, int erreur)
{
    if (++comptes_.parRaison[static_cast<std::size_t>(raison)] > LignesParRaison)
        return;
    lignes_.push_back(messages::LigneRapport(message, raison, detail, erreur));
    if (raison == messages::Raison::Illisible || raison == messages::Raison::EcritureImpossible)
        echecs_.push_back(lignes_.back());
}

void RapportCollecte::ajouteNonLue(const EntreeNonLue& entree)
{
    if (++comptes_.nonLues <= LignesParRaison)
        nonLues_.push_back(messages::LigneNonLue(entree.nom, entree.raison));
}

std::vector<std::string> RapportCollecte::lignes() const
{
    std::vector<std::string> lignes = nonLues_;
    lignes.insert(lignes.end(), lignes_.begin(), lignes_.end());
    if (comptes_.nonLues > LignesParRaison)
        lignes.push_back(messages::AutresNonLues(comptes_.nonLues - LignesParRaison));
    for (std::size_t raison = 0; raison < ComptesCollecte::NombreRaisons; ++raison)
        if (comptes_.parRaison[raison] > LignesParRaison)
            lignes.push_back(messages::AutresLignes(
                comptes_.parRaison[raison] - LignesParRaison, static_cast<messages::Raison>(raison)));
    lignes.push_back(messages::BilanCollecte(comptes_));
    return lignes;
}

}  // namespace workflow
