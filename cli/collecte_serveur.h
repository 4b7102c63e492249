// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workflow/collecte_serveur.h"
#include "workflow/compte_imap.h"

namespace cli {

// imaps://… or imap://…
bool EstAdresseServeur(const std::string& argument);

struct ArgumentsServeur {
    std::vector<std::string> positionnels;
    workflow::OptionsServeur options;
};
// The arguments after the command: --ca FICHIER and --delai SECONDES, the
// others in their order; nothing when an option is wrong.
std::optional<ArgumentsServeur> LisArgumentsServeur(const std::vector<std::string>& arguments);

// The keyring's entry, else the environment, else the terminal.
std::optional<std::string> MotDePasse(const workflow::CompteImap& compte);

// Prints the download's progress on standard error.
bool AfficheTelechargement(std::size_t faits, std::size_t total);

// talvorin-cli collecter [--ca FICHIER] [--delai SECONDES] imaps://… DOSSIER_CORRIGIBLE:
// the exit status, or nothing when the arguments name no mail server.
std::optional<int> CollecteServeur(const std::vector<std::string>& arguments);

}  // namespace cli
