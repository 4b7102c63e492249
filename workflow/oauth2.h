// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signing in by a provider's own page (OAuth2 for native applications,
// RFC 8252): the authorization-code flow with PKCE (RFC 7636) through the
// system browser and a loopback redirect on 127.0.0.1, the code exchanged,
// and the access token refreshed, over verified TLS. The refresh token is
// kept by the caller in the keyring alone; the access token lives in memory.

#include <chrono>
#include <functional>
#include <string>

#include "esd/ecoute_locale.h"
#include "workflow/fournisseurs.h"

namespace workflow {

struct JetonsOAuth2 {
    std::string acces;
    // Empty when the server kept the one in use.
    std::string rafraichissement;
    // When to ask for another access token: a little before it expires.
    std::chrono::steady_clock::time_point renouvellement;

    bool valide() const { return !acces.empty() && std::chrono::steady_clock::now() < renouvellement; }
};

enum class IssueOAuth2 {
    Obtenu,
    Annule,
    Delai,
    // The user refused on the provider's page.
    Refuse,
    // The browser came back with another request's state, or without one.
    RetourNonConforme,
    // The refresh token no longer holds (expired, revoked): sign in again.
    Retire,
    Injoignable,
    Certificat,
    ReponseInvalide,
    PortIndisponible,
};

struct ResultatOAuth2 {
    IssueOAuth2 issue = IssueOAuth2::ReponseInvalide;
    JetonsOAuth2 jetons;
    // Why there are no tokens, in one sentence; empty when there are.
    std::string erreur;
};

struct OptionsOAuth2 {
    // One more certificate authority trusted, for a server of one's own.
    std::string autorite;
    // How long the browser has to come back.
    std::chrono::milliseconds delaiNavigateur = std::chrono::minutes(5);
    // How long the token endpoint may stay silent.
    std::chrono::milliseconds delai = std::chrono::seconds(20);
    // Asked a few times a second while waiting: false stops the wait.
    std::function<bool()> continuer;
};

// One sign-in by the browser: prepare() opens the loopback port and makes
// the address to open; termine() waits for the browser's return and
// exchanges its code.
class ConnexionParNavigateur {
public:
    // `utilisateur`: the address, suggested to the provider's page.
    ConnexionParNavigateur(ClientOAuth2 client, std::string utilisateur);

    // False (and the reason in `erreur`) when no port or no random source.
    bool prepare(std::string& erreur);
    const std::string& adresse() const { return adresse_; }
    ResultatOAuth2 termine(const OptionsOAuth2& options);

private:
    ResultatOAuth2 echange(const std::string& code, const OptionsOAuth2& options);

    ClientOAuth2 client_;
    std::string utilisateur_;
    esd::EcouteLocale ecoute_;
    std::string verificateur_;
    std::string etat_;
    std::string retour_;
    std::string adresse_;
};

// A new access token from the refresh token.
ResultatOAuth2 RafraichitJetons(
    const ClientOAuth2& client, const std::string& rafraichissement, const OptionsOAuth2& options);

// The keyring's key of an account's refresh token.
std::string CleAutorisation(const std::string& cleDuCompte);

// The query value named `nom` in a request target "/?a=b&c=d", decoded.
std::string ParametreDeRequete(const std::string& cible, const std::string& nom);

}  // namespace workflow
