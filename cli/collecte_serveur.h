// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/collecte_serveur.h"
#include "workflow/compte_imap.h"

namespace cli {

// imaps://… or imap://…
bool EstAdresseServeur(const std::string& argument);
// Whether the arguments are `commande` and at least two more, one of them the
// address of a mail server.
bool CommandeDuServeur(const std::vector<std::string>& arguments, std::string_view commande);

struct ArgumentsServeur {
    std::vector<std::string> positionnels;
    workflow::OptionsServeur options;
};
// The arguments after the command: --ca FICHIER and --delai SECONDES, the
// others in their order; nothing when an option is wrong.
std::optional<ArgumentsServeur> LisArgumentsServeur(const std::vector<std::string>& arguments);

struct AccesServeur {
    // Takes the password, wiping `source`.
    AccesServeur(workflow::CompteImap leCompte, std::string& source);
    AccesServeur(const AccesServeur&) = delete;
    AccesServeur& operator=(const AccesServeur&) = delete;
    ~AccesServeur();

    workflow::CompteImap compte;
    // The one copy, wiped once logged in (see options()) or at the end.
    std::string motDePasse;

    // `options` with the wiping of the password once logged in.
    workflow::OptionsServeur options(const workflow::OptionsServeur& options);
};
// The account that `adresse` names and its password (the keyring's entry,
// else the environment, else the terminal), once the folder `dossier` of this
// computer is found: nothing, having said why on standard error, when one of
// them is missing. An account the keyring holds an OAuth2 authorization for
// signs in by a new access token, put in `options`, and has no password.
std::unique_ptr<AccesServeur> AccesAuServeur(
    const std::string& adresse, const std::string& dossier, workflow::OptionsServeur& options);

// Prints the download's progress on standard error.
bool AfficheTelechargement(std::size_t faits, std::size_t total);

// talvorin-cli collecter [--ca FICHIER] [--delai SECONDES] imaps://… DOSSIER_CORRIGIBLE:
// the exit status, or nothing when the arguments name no mail server.
std::optional<int> CollecteServeur(const std::vector<std::string>& arguments);

}  // namespace cli
