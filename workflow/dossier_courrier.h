// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mail folder the user chose: one file per message, mbox files holding
// many (each known by its first line), or a Maildir (its cur/ and new/
// folders). Sub-folders are not searched.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "esd/fichier_garde.h"
#include "parsing/mbox.h"
#include "workflow/source_courrier.h"

namespace workflow {

// Thunderbird keeps an index beside each of its folders: no message there.
bool EstIndex(const std::string& nom);
bool EstMaildir(const std::string& dossier);
// A folder, or an mbox file (which a mail program shows as a folder).
bool EstDossierDeCourrier(const std::string& chemin);
// The messages of an mbox file as a collection finds them; 0 when it cannot
// be read.
std::size_t NombreDeMessagesMbox(const std::string& fichier);

class DossierCourrier final : public SourceCourrier {
public:
    // Whether a file of this key and identity (see SourceCourrier) was one
    // message when last read: it is then taken as one without a look.
    using Connu = std::function<bool(const std::string& cle, const std::string& identite)>;

    // Lists the folder and splits its mbox files (`dossier` may also name one
    // mbox file, as a Thunderbird folder is), reading them piece by
    // piece; the messages come in the listing's order of names, those of an
    // mbox in their order within it. `locale` as for ListeDossier.
    explicit DossierCourrier(const std::string& dossier, const std::string& locale = {}, Connu connu = {});

    const EtatSource& etat() const override { return etat_; }
    const std::vector<MessageSource>& messages() const override { return messages_; }
    std::optional<std::string> lis(std::size_t i) const override;
    std::optional<std::uint64_t> taille(std::size_t i) const override;
    bool lecturesParalleles() const override { return true; }
    const std::vector<EntreeNonLue>& nonLues() const override { return nonLues_; }
    std::string lieu() const override { return lieu_; }
    std::optional<std::string> identite(std::size_t i) const override;

private:
    struct Emplacement {
        // Illisible: a store that could not be split, or a message of it cut short.
        enum class Genre { Fichier, DansMbox, Illisible } genre;
        std::size_t fichier;
        parsing::PlageMessage plage;
    };

    void ajouteDossier(const std::string& dossier, const std::string& prefixe, bool estMaildir);
    void ajouteFichier(const std::string& nom, const std::string& chemin, bool estMbox, esd::FichierGarde garde = {},
        std::string identite = {});

    std::string locale_;
    std::string lieu_;
    Connu connu_;
    EtatSource etat_;
    std::vector<MessageSource> messages_;
    std::vector<Emplacement> emplacements_;
    std::vector<std::string> chemins_;
    // Beside each path, the message file as its first line was read, kept
    // open for lis, which takes it on any thread.
    mutable std::vector<esd::FichierGarde> gardes_;
    // Beside each path, its identity when the listing took it already.
    std::vector<std::string> identites_;
    std::vector<EntreeNonLue> nonLues_;
};

}  // namespace workflow
