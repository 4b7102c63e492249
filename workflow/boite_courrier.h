// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages of a mail folder, whatever store holds them: one file per
// message, mbox files holding many, or a Maildir (its cur/ and new/ folders).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace workflow {

struct MessageStocke {
    // The file as the user sees it in the mail folder ("cur/…" in a Maildir).
    std::string nom;
    std::string chemin;
    std::uint64_t debut = 0;
    std::uint64_t longueur = UINT64_MAX;
    // Position of the message in its mbox, from 1; 0 for a file of its own.
    std::size_t rang = 0;
};

enum class EtatDossierCourrier { Lu, Absent, Illisible, SansFichier };

struct DossierCourrier {
    EtatDossierCourrier etat = EtatDossierCourrier::Lu;
    // Its files in listing order; an mbox among them is known as one only
    // once it is read.
    std::vector<MessageStocke> messages;
};

// Thunderbird keeps an index beside each of its folders: no message there.
bool EstIndex(const std::string& nom);
bool EstMaildir(const std::string& dossier);

// `dossier` may also name one mbox file, as a Thunderbird folder is.
DossierCourrier MessagesDuDossier(const std::string& dossier, const std::string& locale = {});

// The messages of an mbox file, in their order within it.
std::vector<MessageStocke> MessagesDeMbox(const MessageStocke& fichier);

// The message's bytes as its mail program wrote them; nothing when unreadable.
std::optional<std::string> LisMessageStocke(const MessageStocke& message);

}  // namespace workflow
