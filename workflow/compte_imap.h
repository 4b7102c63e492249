// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mail account on an IMAP server and one of its folders, as the user names
// them: imaps://USER@HOST[:PORT]/FOLDER (TLS from the start, port 993 by
// default) or imap://… (STARTTLS, port 143 by default).

#include <optional>
#include <string>
#include <string_view>

namespace workflow {

// The submission server the questionnaires are sent by: empty host for the
// IMAP host itself; TLS from the first byte on 465, else STARTTLS.
struct ServeurSmtp {
    std::string hote;
    unsigned port = 465;
    bool tlsImplicite = true;
};

struct CompteImap {
    std::string hote;
    unsigned port = 993;
    bool tlsImplicite = true;
    std::string utilisateur;
    // Sub-folders joined by "/", in UTF-8 as the user reads them.
    std::string dossier = "INBOX";
    ServeurSmtp smtp = {};
};

// The submission server's host: its own, else the IMAP host.
std::string HoteSmtp(const CompteImap& compte);

// smtps://HOST[:PORT] (465 by default) or smtp://HOST[:PORT] (STARTTLS, 587
// by default) set as the account's submission server; false, the account
// unchanged, when the address is not of that form.
bool ServeurSmtpDeLAdresse(std::string_view adresse, CompteImap& compte);

// Nothing for an address that is not of that form, that holds a password,
// whose host is not a host name or an address, or whose user or folder holds
// control characters or invalid UTF-8 once percent-decoded.
std::optional<CompteImap> CompteDeLAdresse(std::string_view adresse);

// Whether the address holds a password (imaps://USER:PASSWORD@HOST/…): such
// an address is refused, and never repeated, for the password would become
// part of the user name, of the report and of the local copy's name.
bool AdresseAvecMotDePasse(std::string_view adresse);

// USER@HOST:PORT: the account's key in the keyring and its local copy's name.
std::string CleDuCompte(const CompteImap& compte);

}  // namespace workflow
