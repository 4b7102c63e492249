// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer text files of a collection, filed in the reference folders of
// the working folder through folder handles: a folder renamed meanwhile, or
// a symbolic link put in its place, never sends an answer elsewhere.
//
// Each answer is written under a temporary name and takes its own only once
// the disk holds it whole, so that a power loss never leaves an empty answer
// file that later collections would take as filed. The disk is flushed once
// for a batch of answers, not once for each.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esd/dossier.h"

namespace workflow {

class DepotReponses {
public:
    // Answers waiting for their name at most; past it the batch is named.
    static constexpr std::size_t ReponsesParLot = 16384;

    explicit DepotReponses(const std::string& dossierCorrigible);
    DepotReponses(const DepotReponses&) = delete;
    DepotReponses& operator=(const DepotReponses&) = delete;
    ~DepotReponses();

    struct Depot {
        // Classee: the answer file in place holds this very message's
        // answer, filed before, as written or corrected since; Existait:
        // it holds another reply of the same sender.
        enum class Etat { EnAttente, Classee, Existait, Echec } etat = Etat::Echec;
        // The reference folder's path when it was created for this answer.
        std::string dossierCree;
        // Classee, Existait: the sender whose answer file is there; Echec: the path
        // of the answer file that could not be written.
        std::string detail;
        int erreur = 0;
    };
    // `message` names the message in the report; `ancien` is the sender's
    // name in the files of earlier versions of the program.
    Depot depose(const std::string& message, const std::string& reference, const std::string& expediteur,
        const std::string& ancien, std::string_view texte);

    // An answer said to be waiting that could not take its name after all.
    struct Refus {
        std::string message;
        // Existait: the sender; otherwise the answer file's path.
        std::string detail;
        bool existait = false;
        int erreur = 0;
    };
    // Names every waiting answer; the refusals of the whole collection.
    std::vector<Refus> termine();

private:
    struct Attente {
        std::shared_ptr<esd::Dossier> dossier;
        std::string temporaire;
        std::string nom;
        std::string message;
        std::string expediteur;
        std::string chemin;
    };

    std::shared_ptr<esd::Dossier> dossierDe(const std::string& nom, std::string& dossierCree, int& erreur);
    // Whose answer the entry `nom` of `dossier`, or the answer waiting for
    // that name, holds: the one of `texte` or another; nothing when neither
    // is there.
    std::optional<Depot::Etat> occupant(
        const std::shared_ptr<esd::Dossier>& dossier, const std::string& nom, std::string_view texte) const;
    void nommeLeLot();
    void abandonneLeLot();

    std::string corrigible_;
    esd::Dossier racine_;
    int erreurRacine_ = 0;
    bool racineModifiee_ = false;
    std::map<std::string, std::shared_ptr<esd::Dossier>> dossiers_;
    std::vector<Attente> lot_;
    // The temporary file of each answer waiting for its name.
    std::map<std::pair<const esd::Dossier*, std::string>, std::string> nomsEnAttente_;
    std::vector<Refus> refus_;
};

}  // namespace workflow
