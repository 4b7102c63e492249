// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mail providers' settings in the XML format mail programs publish as
// "autoconfig" (clientConfig 1.1): servers, ports, security, user name and
// way of signing in. The table shipped with the program uses the same
// format, one <emailProvider> per provider, with a few elements of its own
// (app passwords, OAuth2 client, sending pace) that a file fetched from the
// network never sets. The bytes are untrusted input.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parsing {

enum class SecuriteServeur {
    // TLS from the first byte (imaps, submissions).
    Tls,
    // STARTTLS that must succeed.
    Starttls,
};

enum class Connexion {
    MotDePasse,
    OAuth2,
};

struct ServeurCourrier {
    std::string hote;
    unsigned port = 0;
    SecuriteServeur securite = SecuriteServeur::Tls;
    // The user name, where "%EMAILADDRESS%" and "%EMAILLOCALPART%" stand for
    // the address and its part before "@".
    std::string utilisateur = "%EMAILADDRESS%";
    // The ways of signing in the server takes, in the order of preference.
    std::vector<Connexion> connexions;
};

struct ClientOAuth2 {
    std::string autorisation;  // the authorization endpoint (https)
    std::string jeton;  // the token endpoint (https)
    std::string portee;  // scopes, separated by blanks
    // The build setting that gives the client identifier
    // (TALVORIN_OAUTH2_<REGLAGE>); empty when the table gives it.
    std::string reglage;
    std::string identifiant;
    // Native clients' "secret" some providers hand out; not a secret.
    std::string secret;
    // Parameters of the authorization request beyond the standard ones
    // ("access_type=offline&prompt=consent"), already encoded.
    std::string parametres;
    // The loopback port of the redirect, for a server that takes only the
    // redirect registered; 0: any port, the system's choice (RFC 8252).
    unsigned portRetour = 0;
    // The SASL mechanism the IMAP server takes: XOAUTH2, OAUTHBEARER, or
    // empty for whichever it offers.
    std::string mecanisme;
};

struct RythmeEnvoi {
    // 0: no limit known.
    unsigned parMinute = 0;
    unsigned parJour = 0;
    // The provider files a copy of each message sent in the sent folder
    // itself: the program must not add one.
    bool copieEnvoyesParLeFournisseur = false;
};

struct FournisseurCourrier {
    std::string id;
    std::string nom;
    // Lower case.
    std::vector<std::string> domaines;
    std::optional<ServeurCourrier> imap;
    std::optional<ServeurCourrier> smtp;
    // The account's own password is refused: an app password, made in the
    // provider's settings, takes its place.
    bool motDePasseApplication = false;
    // No password of any kind is accepted (OAuth2 only).
    bool sansMotDePasse = false;
    // The provider's page where an app password is made (https).
    std::string pageMotDePasseApplication;
    std::optional<ClientOAuth2> oauth2;
    RythmeEnvoi envoi;
};

enum class Provenance {
    // The program's table, or the user's own: every element is read.
    Table,
    // A file the domain published: servers only.
    Reseau,
};

// Refuses (nothing) a document that is not well-formed, declares a DTD or
// an entity, or holds no provider; a provider without a usable server, or a
// server of bad shape, is left out.
std::optional<std::vector<FournisseurCourrier>> LisConfigCourrier(std::string_view xml, Provenance provenance);

// Host names and addresses as a server setting may hold them.
bool EstHoteValide(std::string_view hote);

}  // namespace parsing
