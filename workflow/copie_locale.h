// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages downloaded from one folder of a mail account, kept as a
// Maildir in the program's data folder, beside a small state file as mbsync
// keeps one: the folder's UIDVALIDITY and one line per message kept. A
// message is written whole or not at all, so a cut download keeps every
// complete message; the state gives the collection the server's order.

#include <cstdint>
#include <string>
#include <vector>

#include "workflow/compte_imap.h"

namespace workflow {

struct EtatCopie {
    std::uint32_t uidValidity = 0;
    // In increasing order.
    std::vector<std::uint32_t> uids;

    std::uint32_t dernier() const { return uids.empty() ? 0 : uids.back(); }
};

class CopieLocale {
public:
    // `dossierDonnees`: the folder where every account's copies live.
    CopieLocale(const std::string& dossierDonnees, const CompteImap& compte);

    // The Maildir, created with its parents when missing.
    bool prepare();
    const std::string& dossier() const { return dossier_; }

    // An absent or damaged state file reads as an empty copy: the messages are
    // fetched again, and those already here are kept as they are.
    EtatCopie etat() const;
    bool enregistre(const EtatCopie& etat) const;

    // The file of a message, within the copy.
    static std::string NomDuMessage(std::uint32_t uid);
    // Writes the message whole; true when it is here, written now or before
    // with the same bytes.
    bool garde(std::uint32_t uid, const std::string& octets) const;
    // The messages of an earlier UIDVALIDITY keep their folder, renamed, and
    // an empty copy takes its place.
    bool metDeCote(std::uint32_t ancienneValidite) const;

private:
    std::string compte_;
    std::string dossier_;
    std::string fichierEtat_;
};

// The copies of every account: imap/ in the user's data folder for this
// program ($XDG_DATA_HOME/talvorin, else ~/.local/share/talvorin); empty when
// there is none.
std::string DossierDonneesImap();

}  // namespace workflow
