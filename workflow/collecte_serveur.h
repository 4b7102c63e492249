// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collection from a folder of a mail account: the new messages are
// downloaded, read-only, into the account's local copy, then the messages of
// that copy are filed as those of any mail folder on disk are.

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "workflow/compte_imap.h"
#include "workflow/progression.h"

namespace workflow {

struct OptionsServeur {
    // One more certificate authority trusted, for a server of one's own.
    std::string autorite;
    // How long the server may stay silent.
    std::chrono::milliseconds delai{30000};
    // Where the local copies live; empty for the user's data folder.
    std::string dossierDonnees;
    // Asked while the server is awaited: false stops the collection there.
    std::function<bool()> continuer;
    // Signing in by OAuth2: the access token, in place of the password, and
    // the SASL mechanism (XOAUTH2, OAUTHBEARER, or empty for either).
    std::string jetonOAuth2;
    std::string mecanismeOAuth2;
    // Told, before each step of the download's progress, the bytes of the
    // messages arrived whole and of all those awaited.
    std::function<void(std::uint64_t recus, std::uint64_t attendus)> octets;
    // Called once the login is over, whatever its outcome: the caller may wipe
    // its password then, none being sent again.
    std::function<void()> connecte;
};

enum class IssueCollecte {
    Complete,
    // Something was left for a later collection: a message too large or not
    // kept, a connection cut, a download stopped.
    Partielle,
    // Nothing could be done.
    Impossible,
};

struct ResultatCollecteServeur {
    IssueCollecte issue = IssueCollecte::Complete;
    // The download's lines, then the collection's.
    std::vector<std::string> lignes;
    // As for a collection from the disk.
    std::set<std::string> dossiersReponses;
};

struct CopieDuCompte {
    IssueCollecte issue = IssueCollecte::Complete;
    // Stopped by the user: what was downloaded is kept.
    bool annulee = false;
    // The download's lines: failures and what is left on the server.
    std::vector<std::string> lignes;
    // Where the local copies live: the folder's is CopieLocale(this, compte).
    std::string dossierDonnees;
};

// Downloads, read-only, the messages of the account's folder that its local
// copy lacks. Unless the issue is Impossible, the copy holds what it can be
// read from (SourceCopieLocale), older messages included.
CopieDuCompte TelechargeDossier(const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options,
    const Progression& progression = {});

ResultatCollecteServeur CollecteServeur(const CompteImap& compte, const std::string& motDePasse,
    const std::string& dossierCorrigible, const OptionsServeur& options, const Progression& telechargement = {},
    const Progression& collecte = {});

struct DossiersDuCompte {
    // Sub-folders joined by "/", as the user reads them.
    std::vector<std::string> noms;
    // Why there is no list, in one sentence; empty when there is one.
    std::string erreur;
};

DossiersDuCompte ListeDossiersDuCompte(
    const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options);

}  // namespace workflow
