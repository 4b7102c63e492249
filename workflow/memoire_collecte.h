// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a collection made of each message of a store, kept for the next
// collection of the same store into the same working folder: a message
// whose bytes are as they were, and whose answer file is as it was left,
// ends as it ended then, without being read again. The report's lines and
// counts are the ones a full reading would give: only what cannot change
// without its bytes or its answer file changing is remembered.
//
// The memory is a file of the program's data folder, one per store and
// working folder, written whole at the end of a collection or left as it
// was; one of another version of the program is not read.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "esd/dossier.h"
#include "workflow/messages.h"

namespace workflow {

struct Souvenir {
    // Raison: a line of the report that depends on the message alone;
    // Classee: its answer is the answer file; Existait: the answer file holds
    // another reply of its sender.
    enum class Genre { Raison, Classee, Existait };
    Genre genre = Genre::Raison;
    // What the source said of the bytes without reading them (empty when it
    // says nothing), and a fingerprint of the bytes.
    std::string identite;
    std::uint64_t empreinte = 0;
    // The message's Message-ID, which names a message of an mbox in the report.
    std::string messageId;
    messages::Raison raison = messages::Raison::SansChamp;
    // Raison: the line's detail; Existait: the sender the file is of.
    std::string detail;
    // Classee, Existait: the reference folder's name within the working
    // folder, the answer file's within it, and what the file was when the
    // memory was made (esd::IdentiteFichier): a file rewritten since, by a
    // correction or any other hand, is another file.
    std::string dossier;
    std::string fichier;
    std::string reponse;
};

// A fingerprint of a message's bytes.
std::uint64_t EmpreinteMessage(std::string_view octets);

class MemoireCollecte {
public:
    // Nothing is remembered when `lieu` (SourceCourrier::lieu) is empty or no
    // data folder can be had.
    MemoireCollecte(const std::string& lieu, const std::string& dossierCorrigible);

    // The message of key `cle` as the last collection left it, if it did.
    const Souvenir* souvenir(const std::string& cle) const;
    // Whether the last collection knew the message of key `cle` as a file of
    // this identity (SourceCourrier::identite; never an empty one).
    bool connait(const std::string& cle, const std::string& identite) const;
    // Whether what the souvenir says still holds as far as the working folder
    // goes: its answer file where it was, as it was. Any thread.
    bool tientToujours(const Souvenir& souvenir) const;

    // For the next collection (one thread): a souvenir of the last one kept
    // as it is, or a new one.
    void garde(const std::string& cle);
    void retiens(const std::string& cle, Souvenir souvenir);
    // Records what the answer file of the souvenir retained under `cle` is
    // now, once it bears its name; forgets the souvenir when there is none.
    void constateReponse(const std::string& cle);
    // The message of key `cle` ended otherwise after all.
    void oublie(const std::string& cle) { nouveaux_.erase(cle); }
    // Writes what was kept and retained, whole, in place of the memory read,
    // unless it says just what that one says.
    void enregistre() const;

private:
    std::string fichier_;
    std::string corrigible_;
    std::string entete_;
    // What the answer file a souvenir names is now; empty when it is none.
    std::string reponseActuelle(const Souvenir& souvenir) const;
    std::unordered_map<std::string, Souvenir> anciens_;
    // The reference folders the souvenirs name, opened once: their answer
    // files are then looked up by name alone.
    std::unordered_map<std::string, esd::Dossier> dossiers_;
    std::vector<const std::pair<const std::string, Souvenir>*> gardes_;
    std::unordered_map<std::string, Souvenir> nouveaux_;
};

}  // namespace workflow
