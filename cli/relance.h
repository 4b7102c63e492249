// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// talvorin-cli relance DOSSIER LISTE: keeps the list of people asked for the
// reference and prints those who have not answered, one address a line.
// LISTE may also be a mail folder, where the questionnaire as sent is found.
int Relance(const std::string& dossier, const std::string& liste);

// talvorin-cli relance [--ca FICHIER] [--delai SECONDES] DOSSIER imaps://…:
// the same with the questionnaire found in a folder of the mail account;
// the exit status, or nothing when the arguments name no mail server.
std::optional<int> RelanceServeur(const std::vector<std::string>& arguments);
