// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the list of the mail folders found names each one.

#include <cstddef>
#include <string>
#include <vector>

namespace workflow::messages {

// The list's only item while the search runs.
std::string RechercheDesDossiers();
// The first item of the list, before the user picks a folder.
std::string ChoisissezUnDossierTrouve();
std::string AucunDossierTrouve();
// "Thunderbird › Dossiers locaux › Réponses (12 messages)".
std::string DossierTrouve(const std::vector<std::string>& noms, std::size_t nbMessages);
// The account name of Thunderbird's, KMail's and Evolution's local folders.
std::string DossiersLocaux();
// The inbox at the top of Evolution's local folders.
std::string BoiteDeReception();

}  // namespace workflow::messages
