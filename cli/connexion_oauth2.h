// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signing in to a mail account by its provider's page, from a terminal: the
// address to open is printed, the browser comes back to a port of
// 127.0.0.1, the refresh token goes to the keyring alone. A collection then
// takes a new access token from it, kept in memory.

#include <optional>
#include <string>
#include <vector>

#include "workflow/collecte_serveur.h"
#include "workflow/compte_imap.h"
#include "workflow/fournisseurs.h"

namespace cli {

// The provider of an account, by its server, else by its user's domain.
std::optional<workflow::FournisseurCourrier> FournisseurDuCompte(const workflow::CompteImap& compte);

// For an account whose provider takes no password: why, and what to do
// instead; empty for any other account.
std::string RefusSansMotDePasse(const workflow::CompteImap& compte);

enum class Autorisation {
    // None in the keyring: the account signs in by password.
    Aucune,
    Obtenue,
    // Said on standard error.
    Echec,
};
// An access token from the refresh token the keyring holds for the account,
// put in `options`.
Autorisation AutorisationDuTrousseau(const workflow::CompteImap& compte, workflow::OptionsServeur& options);

// talvorin-cli connecter [--ca FICHIER] [--delai SECONDES] imaps://…: the
// exit status, or nothing for another command.
std::optional<int> Connecte(const std::vector<std::string>& arguments);

}  // namespace cli
