// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentences that only talvorin-cli prints: its usage and its questions.

#include <string>

namespace workflow::messages {

// The whole usage, "Usage :" first.
std::string UsageCli();
// The lines of the usage of the commands that reach a mail server.
std::string UsageCollecteServeur();
std::string UsageConnexion();
std::string UsageRelanceServeur();

std::string DossierInexistant(const std::string& dossier);
// Asked on the terminal, without echo.
std::string DemandeMotDePasse(const std::string& compte);

}  // namespace workflow::messages
