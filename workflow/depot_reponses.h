// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer text files of a collection, filed in the reference folders of
// the working folder through folder handles: a folder renamed meanwhile, or
// a symbolic link put in its place, never sends an answer elsewhere.
//
// Each answer is written into a file without a name (esd::FichierEnAttente)
// and takes its own only once the disk holds it whole, so that a power loss
// never leaves an empty answer file that later collections would take as
// filed. The disk is flushed once for a batch of answers, not once for each.
//
// The filing decisions are taken on one thread, in the messages' order; the
// writing of an answer may be done beforehand on any thread (ecrisAvance),
// so that it runs beside the reading of the other messages, and a batch is
// flushed and named on a thread of its own while the next one fills.
//
// A reference folder the collection creates is filled otherwise, under a
// temporary name, and named once whole (see DossiersNeufs).

#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "esd/dossier.h"

namespace workflow {

class DossiersNeufs;

class DepotReponses {
public:
    // Answers waiting for their name at most; past it the batch is named.
    // The last batch is flushed and named after every message is read:
    // batches of a few thousand keep that short, for a few more flushes
    // beside the reading.
    static constexpr std::size_t ReponsesParLot = 4096;

    explicit DepotReponses(const std::string& dossierCorrigible);
    DepotReponses(const DepotReponses&) = delete;
    DepotReponses& operator=(const DepotReponses&) = delete;
    ~DepotReponses();

    struct Depot {
        // Classee: the answer file in place holds this very message's
        // answer, filed before, as written or corrected since; Existait:
        // it holds another reply of the same sender.
        enum class Etat { EnAttente, Classee, Existait, Echec } etat = Etat::Echec;
        // The reference folder's path, once it could be opened; and when it
        // was created for this answer.
        std::string dossier;
        std::string dossierCree;
        // Classee, Existait: the sender whose answer file is there; Echec:
        // the path of the answer file that could not be written.
        std::string detail;
        // EnAttente, Classee, Existait: the reference folder's name within
        // the working folder, and the answer file's within it.
        std::string nomDossier;
        std::string fichier;
        int erreur = 0;
    };
    // An answer written ahead into its reference folder, without a name,
    // which is gone with the object unless depose takes it.
    class Ecrite {
    public:
        Ecrite() = default;
        Ecrite(Ecrite&& autre) noexcept;
        Ecrite& operator=(Ecrite&& autre) noexcept;
        ~Ecrite();

    private:
        friend class DepotReponses;
        void abandonne();

        std::shared_ptr<const esd::Dossier> dossier_;
        esd::FichierEnAttente fichier_;
        int erreur_ = 0;
    };
    // Any thread: writes the answer ahead when its reference folder is open
    // already and holds no entry of the answer's name (nor of `ancien`'s);
    // otherwise writes nothing and depose will.
    Ecrite ecrisAvance(const std::string& reference, const std::string& expediteur, const std::string& ancien,
        std::string_view texte) const;

    // `message` names the message in the report; `ancien` is the sender's
    // name in the files of earlier versions of the program; `ecrite` what
    // ecrisAvance wrote of this answer.
    Depot depose(const std::string& message, const std::string& reference, const std::string& expediteur,
        const std::string& ancien, std::string_view texte, Ecrite ecrite);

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
    // Once termine is done: the folders a Depot told created that were not
    // (see DossiersNeufs).
    const std::vector<std::string>& dossiersPasCrees() const;

private:
    // A reference folder and what may bear a name in it: a superset of its
    // entries, kept as hashes of their names, so that the common answer, a
    // new name, costs no look-up of the disk.
    struct Reference {
        std::shared_ptr<const esd::Dossier> dossier;
        std::unordered_set<std::size_t> noms;
        // False when the folder could not be listed: any name may be there.
        bool liste = false;
        // Filed under a temporary name until the end (see DossiersNeufs).
        bool neuf = false;

        void ajoute(std::string_view nom) { noms.insert(std::hash<std::string_view>{}(nom)); }
        bool peutExister(std::string_view nom) const
        {
            return !liste || noms.contains(std::hash<std::string_view>{}(nom));
        }
    };

    struct Attente {
        std::shared_ptr<const esd::Dossier> dossier;
        std::string nomDossier;
        esd::FichierEnAttente fichier;
        std::string nom;
        std::string message;
        std::string expediteur;
        std::string chemin;
    };

    Reference* referenceDe(const std::string& nom, std::string& dossierCree, int& erreur);
    // The reference folder `nom` filled under a temporary name, when it is
    // missing and such a folder can be made.
    Reference* referenceNeuve(const std::string& nom, std::string& dossierCree);
    void placeLesNeufs();
    // The reference folder, when it is open already and holds no entry of
    // either name (`nomAncien` may be empty).
    std::shared_ptr<const esd::Dossier> dossierSansEntree(
        const std::string& nomDossier, const std::string& nom, const std::string& nomAncien) const;
    static std::vector<Refus> NommeLot(std::vector<Attente>& lot, const esd::Dossier& racine, bool racineModifiee);
    // Whose answer the entry `nom` of the reference folder, or the answer
    // waiting for that name, holds: the one of `texte` or another.
    Depot::Etat occupant(
        const Reference& reference, const std::string& nomDossier, const std::string& nom, std::string_view texte);
    void envoieLeLot();
    void attendsLeNommage();
    void abandonneLeLot();

    std::string corrigible_;
    esd::Dossier racine_;
    int erreurRacine_ = 0;
    bool racineModifiee_ = false;
    std::unique_ptr<DossiersNeufs> neufs_;
    std::map<std::string, Reference> references_;
    // Guards references_ and their names against ecrisAvance while this
    // thread changes them.
    mutable std::mutex verrou_;
    std::vector<Attente> lot_;
    // The answers' names by reference folder, of lot_ and of the batch
    // being named, each with its place in its batch.
    using Noms = std::map<std::pair<std::string, std::string>, std::size_t>;
    Noms nomsEnAttente_;
    Noms nomsEnNommage_;
    std::future<std::vector<Refus>> nommage_;
    std::vector<Refus> refus_;
};

}  // namespace workflow
