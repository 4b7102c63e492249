// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mail folders that the mail programs of this computer keep, found so
// that the user picks one instead of hunting through hidden folders.

#include <cstddef>
#include <string>
#include <vector>

namespace workflow {

struct DossierTrouve {
    // As its mail program shows it: the program, the account, then each
    // folder down to this one ({"Thunderbird", "Dossiers locaux", "Réponses"}).
    std::vector<std::string> noms;
    // What the collection reads: an mbox file or a Maildir folder.
    std::string chemin;
    std::size_t nbMessages = 0;
};

// The folders of Thunderbird's profiles (local folders, and those kept for
// POP and IMAP accounts), Evolution's and KMail's local folders, and mutt's
// ~/Mail, under the home folder `personnel`; each program's in its order.
std::vector<DossierTrouve> DossiersTrouves(const std::string& personnel);

}  // namespace workflow
