// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages downloaded from one folder of a mail account, kept as a
// Maildir in the program's data folder, with a small state file as mbsync
// keeps one: the folder's UIDVALIDITY and one line per message kept. A
// message is written whole or not at all, so a cut download keeps every
// complete message; the state gives the collection the server's order.
//
// Each server folder has a place of its own, named after it alone; every
// name the program makes lives inside that place, so that no server folder
// can ever take one: ACCOUNT/FOLDER/{cur,new,tmp,etat} for the copy in use,
// ACCOUNT/FOLDER/mises-de-cote/uidvalidity-N/ for those of earlier
// UIDVALIDITYs.

#include <cstddef>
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
    // The messages of an earlier UIDVALIDITY are set aside under it, and the
    // copy kept for `nouvelleValidite`, if any, comes back in their place (a
    // server whose replicas disagree); else an empty copy. Only the newest
    // set-aside copies are kept: a line in `lignes` names each one removed.
    bool metDeCote(
        std::uint32_t ancienneValidite, std::uint32_t nouvelleValidite, std::vector<std::string>& lignes) const;

    // The folder's own place, that a lock of the copy holds.
    const std::string& place() const { return dossier_; }

private:
    std::string compte_;
    std::string dossier_;
    std::string fichierEtat_;
};

// Set-aside copies kept for one folder.
inline constexpr std::size_t MisesDeCoteMax = 3;

// The copies of every account: imap/ in the user's data folder for this
// program ($XDG_DATA_HOME/talvorin, else ~/.local/share/talvorin); empty when
// there is none.
std::string DossierDonneesImap();

}  // namespace workflow
