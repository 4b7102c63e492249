// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/depot_reponses.h"

#include <cerrno>

#include "esd/chemins.h"
#include "esd/nettoyage.h"

namespace workflow {

namespace {

// Reference folders held open at most: each costs a handle of the process.
constexpr std::size_t DossiersOuverts = 256;

constexpr std::string_view Extension = ".txt";

// The name of an answer file of earlier versions, when it differs from the
// sender's and may name an entry.
std::string NomAncien(const std::string& ancien, const std::string& expediteur)
{
    if (ancien.empty() || ancien == expediteur || ancien.find(esd::SeparateurChemin) != std::string::npos
        || ancien.find('\0') != std::string::npos)
        return {};
    return esd::NomBorne(ancien, Extension);
}

}  // namespace

DepotReponses::Ecrite::Ecrite(Ecrite&& autre) noexcept
    : dossier_(std::move(autre.dossier_)), temporaire_(std::move(autre.temporaire_)), erreur_(autre.erreur_)
{
    autre.temporaire_.clear();
}

DepotReponses::Ecrite& DepotReponses::Ecrite::operator=(Ecrite&& autre) noexcept
{
    if (this != &autre) {
        abandonne();
        dossier_ = std::move(autre.dossier_);
        temporaire_ = std::exchange(autre.temporaire_, std::string());
        erreur_ = autre.erreur_;
    }
    return *this;
}

DepotReponses::Ecrite::~Ecrite()
{
    abandonne();
}

void DepotReponses::Ecrite::abandonne()
{
    if (dossier_ && !temporaire_.empty())
        dossier_->supprime(temporaire_);
    temporaire_.clear();
}

DepotReponses::DepotReponses(const std::string& dossierCorrigible)
    : corrigible_(dossierCorrigible), racine_(esd::Dossier::ouvre(dossierCorrigible, erreurRacine_))
{
    // What a collection or an export stopped midway left behind.
    if (racine_.ouvert())
        racine_.oteRestes(true);
}

DepotReponses::~DepotReponses()
{
    abandonneLeLot();
}

DepotReponses::Reference* DepotReponses::referenceDe(const std::string& nom, std::string& dossierCree, int& erreur)
{
    if (const auto trouve = references_.find(nom); trouve != references_.end())
        return &trouve->second;
    if (!racine_.ouvert()) {
        erreur = erreurRacine_;
        return nullptr;
    }
    if (references_.size() >= DossiersOuverts) {
        nommeLeLot();
        const std::lock_guard<std::mutex> garde(verrou_);
        references_.clear();
    }
    bool cree = false;
    auto dossier = std::make_shared<const esd::Dossier>(racine_.sousDossier(nom, cree, erreur));
    if (!dossier->ouvert())
        return nullptr;
    if (cree) {
        dossierCree = esd::JoinsChemin(corrigible_, nom);
        racineModifiee_ = true;
    }
    Reference reference{dossier, {}};
    reference.liste = dossier->parcours([&](std::string_view entree) { reference.ajoute(entree); });
    const std::lock_guard<std::mutex> garde(verrou_);
    return &references_.emplace(nom, std::move(reference)).first->second;
}

std::shared_ptr<const esd::Dossier> DepotReponses::dossierOuvert(const std::string& nom) const
{
    const std::lock_guard<std::mutex> garde(verrou_);
    const auto trouve = references_.find(nom);
    return trouve == references_.end() ? nullptr : trouve->second.dossier;
}

DepotReponses::Ecrite DepotReponses::ecrisAvance(const std::string& reference, const std::string& expediteur,
    const std::string& ancien, std::string_view texte) const
{
    Ecrite ecrite;
    auto dossier = dossierOuvert(esd::NomBorne(reference, ""));
    if (!dossier || dossier->entree(esd::NomBorne(expediteur, Extension)) != esd::Dossier::Entree::Absente)
        return ecrite;
    if (const std::string nomAncien = NomAncien(ancien, expediteur);
        !nomAncien.empty() && dossier->entree(nomAncien) != esd::Dossier::Entree::Absente)
        return ecrite;
    ecrite.erreur_ = dossier->ecritTemporaire(texte, ecrite.temporaire_);
    if (ecrite.erreur_ != 0)
        ecrite.temporaire_.clear();
    ecrite.dossier_ = std::move(dossier);
    return ecrite;
}

DepotReponses::Depot DepotReponses::depose(const std::string& message, const std::string& reference,
    const std::string& expediteur, const std::string& ancien, std::string_view texte, Ecrite ecrite)
{
    Depot depot;
    const std::string nomDossier = esd::NomBorne(reference, "");
    const std::string nom = esd::NomBorne(expediteur, Extension);
    const std::string chemin = esd::JoinsChemin(esd::JoinsChemin(corrigible_, nomDossier), nom);
    Reference* const dossier = referenceDe(nomDossier, depot.dossierCree, depot.erreur);
    if (!dossier) {
        depot.detail = chemin;
        return depot;
    }
    const auto entree = [&](const std::string& candidat) {
        if (nomsEnAttente_.contains({dossier->dossier.get(), candidat}))
            return esd::Dossier::Entree::Fichier;
        return dossier->peutExister(candidat) ? dossier->dossier->entree(candidat) : esd::Dossier::Entree::Absente;
    };
    const auto nomEntree = entree(nom);
    if (nomEntree == esd::Dossier::Entree::Fichier) {
        depot.etat = Depot::Etat::Existait;
        depot.detail = expediteur;
        return depot;
    }
    // Answers filed by earlier versions of the program carry the sender as
    // the sender line read literally: such a file means the message is
    // already filed, never that it needs a second row.
    if (const std::string nomAncien = NomAncien(ancien, expediteur);
        !nomAncien.empty() && entree(nomAncien) == esd::Dossier::Entree::Fichier) {
        depot.etat = Depot::Etat::Existait;
        depot.detail = ancien;
        return depot;
    }
    if (nomEntree == esd::Dossier::Entree::Dossier) {
        depot.erreur = EISDIR;
        depot.detail = chemin;
        return depot;
    }
    // Written ahead into this very folder, the answer only needs its name;
    // written into one since closed, it is written again here.
    const bool avance = ecrite.dossier_ == dossier->dossier;
    std::string temporaire = avance ? std::exchange(ecrite.temporaire_, std::string()) : std::string();
    const int erreur = avance ? ecrite.erreur_ : dossier->dossier->ecritTemporaire(texte, temporaire);
    if (erreur != 0) {
        depot.erreur = erreur;
        depot.detail = chemin;
        return depot;
    }
    nomsEnAttente_.emplace(dossier->dossier.get(), nom);
    dossier->ajoute(nom);
    lot_.push_back({dossier->dossier, std::move(temporaire), nom, message, expediteur, chemin});
    depot.etat = Depot::Etat::EnAttente;
    if (lot_.size() >= ReponsesParLot)
        nommeLeLot();
    return depot;
}

// One flush of the disk for the whole batch, then the names, then the
// folders that now hold them.
void DepotReponses::nommeLeLot()
{
    if (lot_.empty())
        return;
    const int erreurDisque = racine_.synchroniseDisque();
    std::set<const esd::Dossier*> modifies;
    for (const Attente& attente : lot_) {
        int erreur = erreurDisque;
        if (erreur == 0)
            erreur = attente.dossier->nomme(attente.temporaire, attente.nom);
        else
            attente.dossier->supprime(attente.temporaire);
        if (erreur == 0) {
            modifies.insert(attente.dossier.get());
            continue;
        }
        const bool existait = erreur == EEXIST && attente.dossier->entree(attente.nom) == esd::Dossier::Entree::Fichier;
        refus_.push_back({attente.message, existait ? attente.expediteur : attente.chemin, existait, erreur});
    }
    for (const Attente& attente : lot_)
        if (modifies.erase(attente.dossier.get()))
            attente.dossier->synchronise();
    if (std::exchange(racineModifiee_, false))
        racine_.synchronise();
    lot_.clear();
    nomsEnAttente_.clear();
}

void DepotReponses::abandonneLeLot()
{
    for (const Attente& attente : lot_)
        attente.dossier->supprime(attente.temporaire);
    lot_.clear();
    nomsEnAttente_.clear();
}

std::vector<DepotReponses::Refus> DepotReponses::termine()
{
    nommeLeLot();
    return std::move(refus_);
}

}  // namespace workflow
