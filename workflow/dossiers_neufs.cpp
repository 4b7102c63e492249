// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/dossiers_neufs.h"

#include <cerrno>
#include <utility>

#include "esd/chemins.h"

namespace workflow {

// Fills new folders under temporary names, then gives them their final names in one batch. cree
// makes a folder, ecris fills it and notes each answer written, and place moves them all or
// reports refusals. neufs_ holds that pending work and is emptied by place, so the destructor
// removes only what place never handled. racine_ is a reference, so the working folder must
// outlive this object.
DossiersNeufs::DossiersNeufs(const esd::Dossier& racine, std::string dossierCorrigible)
    : racine_(racine), corrigible_(std::move(dossierCorrigible))
{
}

DossiersNeufs::~DossiersNeufs()
{
    for (const Neuf& neuf : neufs_)
        racine_.oteDossierTemporaire(*neuf.dossier, neuf.temporaire);
}

std::shared_ptr<const esd::Dossier> DossiersNeufs::cree(const std::string& nom)
{
    std::string temporaire;
    int erreur = 0;
    auto dossier = std::make_shared<const esd::Dossier>(racine_.dossierTemporaire(temporaire, erreur));
    if (!dossier->ouvert())
        return nullptr;
    // The index is read before push_back, so it is the new entry's own: with two folders pending,
    // the third gets 2. The address stays a valid key because neufs_ shares ownership of the
    // folder.
    places_.emplace(dossier.get(), neufs_.size());
    neufs_.push_back({nom, std::move(temporaire), dossier, {}});
    return dossier;
}

int DossiersNeufs::ecris(const esd::Dossier& dossier, const std::string& nom, std::string_view texte,
    const std::string& message, const std::string& expediteur, const std::string& chemin)
{
    // A failed write is told by the return value alone; place reports only on answers noted here.
    const int erreur = dossier.ecritSousSonNom(texte, nom);
    if (erreur == 0)
        neufs_[places_.at(&dossier)].reponses.push_back({nom, message, expediteur, chemin});
    return erreur;
}

std::vector<DepotReponses::Refus> DossiersNeufs::place()
{
    std::vector<DepotReponses::Refus> refus;
    if (neufs_.empty())
        return refus;
    // One flush makes every answer of every folder whole on the disk before
    // any folder bears its name.
    const int erreurDisque = racine_.synchroniseDisque();
    bool places = false;
    for (const Neuf& neuf : neufs_) {
        // After a failed flush no rename is tried, and each answer is refused with the flush's
        // error.
        const int erreur = erreurDisque != 0 ? erreurDisque : racine_.deplace(neuf.temporaire, racine_, neuf.nom);
        if (erreur == 0) {
            places = true;
            continue;
        }
        if (erreurDisque == 0) {
            rangeUneAUne(neuf, refus);
        } else {
            pasCrees_.push_back(esd::JoinsChemin(corrigible_, neuf.nom));
            for (const Reponse& reponse : neuf.reponses)
                refus.push_back({reponse.message, reponse.chemin, false, erreurDisque});
        }
        // Must come after rangeUneAUne, which moves answers out of this temporary folder.
        racine_.oteDossierTemporaire(*neuf.dossier, neuf.temporaire);
    }
    if (places)
        racine_.synchronise();
    neufs_.clear();
    places_.clear();
    return refus;
}

// The folder's name was taken meanwhile, or the file system cannot refuse
// to replace a folder: each answer, already whole on the disk, takes its
// name in the folder of the reference's name unless an entry bears it.
void DossiersNeufs::rangeUneAUne(const Neuf& neuf, std::vector<DepotReponses::Refus>& refus)
{
    bool cree = false;
    int erreur = 0;
    const esd::Dossier place = racine_.sousDossier(neuf.nom, cree, erreur);
    if (!cree)
        pasCrees_.push_back(esd::JoinsChemin(corrigible_, neuf.nom));
    bool ranges = false;
    for (const Reponse& reponse : neuf.reponses) {
        // When the destination could not be opened, each answer is refused with that opening
        // error.
        const int deplacement = place.ouvert() ? neuf.dossier->deplace(reponse.nom, place, reponse.nom) : erreur;
        if (deplacement == 0) {
            ranges = true;
            continue;
        }
        // Only a file already bearing the name counts as an existing answer; a folder there gives
        // EEXIST too, but is reported as a plain failure.
        const bool existait = deplacement == EEXIST && place.entree(reponse.nom) == esd::Dossier::Entree::Fichier;
        refus.push_back({reponse.message, existait ? reponse.expediteur : reponse.chemin, existait, deplacement});
    }
    if (ranges)
        place.synchronise();
    if (cree)
        racine_.synchronise();
}

}  // namespace workflow
