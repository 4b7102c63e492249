// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference folders a collection creates. Each is filled under a hidden
// temporary name of the working folder, every answer written straight under
// its own name, and takes the reference's name once, after one flush of the
// disk for all of them: nothing bears a reference's name before it holds its
// answers whole, a power loss leaves at most a temporary folder that the
// next collection removes as a leftover, and no answer needs a flush before
// its name.
//
// A folder of the reference's name that appears meanwhile is never
// replaced: the answers then go into it one by one, each without replacing
// any entry, as into a folder that was there before.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "esd/dossier.h"
#include "workflow/depot_reponses.h"

namespace workflow {

class DossiersNeufs {
public:
    DossiersNeufs(const esd::Dossier& racine, std::string dossierCorrigible);
    DossiersNeufs(const DossiersNeufs&) = delete;
    DossiersNeufs& operator=(const DossiersNeufs&) = delete;
    // The folders not put in their place are removed with their answers.
    ~DossiersNeufs();

    // The folder that will be the reference folder `nom`, missing from the
    // working folder; nothing when it cannot be made.
    std::shared_ptr<const esd::Dossier> cree(const std::string& nom);
    // Writes the answer file `nom` of the message `message` into `dossier`,
    // one of those made here; `chemin` is the path it will have. 0, or the
    // error number.
    int ecris(const esd::Dossier& dossier, const std::string& nom, std::string_view texte, const std::string& message,
        const std::string& expediteur, const std::string& chemin);
    // Puts every folder made here in its place: the answers that could not
    // be filed after all.
    std::vector<DepotReponses::Refus> place();
    // The paths of the folders told created that were not: another program
    // created one meanwhile, or it could not be made.
    const std::vector<std::string>& pasCrees() const { return pasCrees_; }

private:
    struct Reponse {
        std::string nom;
        std::string message;
        std::string expediteur;
        std::string chemin;
    };
    struct Neuf {
        std::string nom;
        std::string temporaire;
        std::shared_ptr<const esd::Dossier> dossier;
        std::vector<Reponse> reponses;
    };

    void rangeUneAUne(const Neuf& neuf, std::vector<DepotReponses::Refus>& refus);

    const esd::Dossier& racine_;
    std::string corrigible_;
    std::vector<Neuf> neufs_;
    std::unordered_map<const esd::Dossier*, std::size_t> places_;
    std::vector<std::string> pasCrees_;
};

}  // namespace workflow
