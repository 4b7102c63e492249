// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mail providers the program knows, by the domain of an address: the
// table shipped as a data file (fournisseurs.xml), entries of the user's own
// table (Fournisseurs.xml in the data folder) taking the place of those of
// the same domain. Collection (IMAP) and sending (SMTP) read the same entry:
// servers, security, user name, ways of signing in, OAuth2 client, pace.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/config_courrier.h"

namespace workflow {

using parsing::ClientOAuth2;
using parsing::Connexion;
using parsing::FournisseurCourrier;
using parsing::RythmeEnvoi;
using parsing::SecuriteServeur;
using parsing::ServeurCourrier;

struct TableFournisseurs {
    std::vector<FournisseurCourrier> fournisseurs;

    const FournisseurCourrier* duDomaine(std::string_view domaine) const;
    // The provider whose IMAP server this is, for an account named by its
    // server alone (imaps://user@host/).
    const FournisseurCourrier* duServeurImap(std::string_view hote) const;
};

// Either file may be missing or unreadable: the other's entries stay. The
// OAuth2 client identifiers the table leaves to the build are filled in.
TableFournisseurs ChargeTableFournisseurs(const std::string& fichierDistribue, const std::string& fichierUtilisateur);

// Where the program's table is: share/talvorin/ beside the program's folder,
// else where it was installed.
std::string FichierFournisseursDistribue();
// Fournisseurs.xml in the user's data folder; empty when there is none.
std::string FichierFournisseursUtilisateur();

// The table from both files above.
TableFournisseurs Fournisseurs();

// The entry for the domain of an address (or for a domain), if known.
std::optional<FournisseurCourrier> FournisseurDeLAdresse(std::string_view adresse);
std::optional<FournisseurCourrier> FournisseurDuDomaine(std::string_view domaine);

// The part after the last "@", in lower case; empty when the address holds
// none or nothing follows it.
std::string DomaineDe(std::string_view adresse);
// The server's user name for an address: its pattern with the address, or
// its part before "@", in place of %EMAILADDRESS% and %EMAILLOCALPART%.
std::string UtilisateurPour(const ServeurCourrier& serveur, std::string_view adresse);

// The provider signs in by OAuth2 and this build (or the user's table) has
// a client identifier for it.
bool OAuth2Possible(const FournisseurCourrier& fournisseur);

}  // namespace workflow
