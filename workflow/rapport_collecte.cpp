// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/rapport_collecte.h"

namespace workflow {

void RapportCollecte::ajoute(const std::string& message, messages::Raison raison, const std::string& detail, int erreur)
{
    if (++parRaison_[static_cast<std::size_t>(raison)] <= LignesParRaison)
        lignes_.push_back(messages::LigneRapport(message, raison, detail, erreur));
}

std::vector<std::string> RapportCollecte::lignes() const
{
    std::vector<std::string> lignes = lignes_;
    for (std::size_t raison = 0; raison < NombreRaisons; ++raison)
        if (parRaison_[raison] > LignesParRaison)
            lignes.push_back(
                messages::AutresLignes(parRaison_[raison] - LignesParRaison, static_cast<messages::Raison>(raison)));
    const std::size_t deja = parRaison_[static_cast<std::size_t>(messages::Raison::DejaClassee)];
    lignes.push_back(messages::BilanCollecte(lus_, classes_, deja, lus_ - classes_ - deja));
    return lignes;
}

}  // namespace workflow
