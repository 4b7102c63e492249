// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/messages_dossiers_trouves.h"

#include "workflow/messages_communs.h"

namespace workflow::messages {

// Supplies the texts of the list of mail folders found: its waiting, prompt and empty entries, two
// folder names, and the label DossierTrouve builds.
std::string RechercheDesDossiers()
{
    return "Recherche des dossiers de courrier de cet ordinateur…";
}

std::string ChoisissezUnDossierTrouve()
{
    return "Choisir un dossier de courrier trouvé sur cet ordinateur…";
}

std::string AucunDossierTrouve()
{
    return "Aucun dossier de courrier trouvé sur cet ordinateur";
}

std::string DossierTrouve(const std::vector<std::string>& noms, std::size_t nbMessages)
{
    std::string libelle;
    // The separator goes in only once the label has text: {"Thunderbird", "Réponses"} with 12
    // messages gives "Thunderbird › Réponses (12 messages)".
    for (const std::string& nom : noms)
        libelle.append(libelle.empty() ? "" : " › ").append(nom);
    return libelle + " (" + Nombre(nbMessages, "message", "messages") + ")";
}

std::string DossiersLocaux()
{
    return "Dossiers locaux";
}

std::string BoiteDeReception()
{
    return "Boîte de réception";
}

}  // namespace workflow::messages
