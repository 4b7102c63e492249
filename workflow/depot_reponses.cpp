// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/depot_reponses.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <set>

#include "esd/chemins.h"
#include "esd/nettoyage.h"
#include "workflow/dossiers_neufs.h"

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

// The header lines of an answer text and the empty line after them, which
// the corrections of its answer leave as they were.
std::string_view EnTete(std::string_view texte)
{
    constexpr std::string_view Fin = "\r\n\r\n";
    const std::size_t fin = texte.find(Fin);
    return fin == std::string_view::npos ? texte : texte.substr(0, fin + Fin.size());
}

// Whether header lines tell one message from every other reply of its
// sender: mail programs give each message its Message-ID and its date.
bool NommeLeMessage(std::string_view entete)
{
    const auto commencePar = [](std::string_view ligne, std::string_view champ) {
        return ligne.size() >= champ.size()
            && std::equal(champ.begin(), champ.end(), ligne.begin(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    for (std::size_t debut = 0; debut < entete.size();) {
        const std::size_t fin = std::min(entete.find("\r\n", debut), entete.size());
        const std::string_view ligne = entete.substr(debut, fin - debut);
        if (commencePar(ligne, "message-id:") || commencePar(ligne, "date:"))
            return true;
        debut = fin + 2;
    }
    return false;
}

}  // namespace

DepotReponses::Ecrite::Ecrite(Ecrite&& autre) noexcept
    : dossier_(std::move(autre.dossier_)), fichier_(std::move(autre.fichier_)), erreur_(autre.erreur_)
{
}

DepotReponses::Ecrite& DepotReponses::Ecrite::operator=(Ecrite&& autre) noexcept
{
    if (this != &autre) {
        abandonne();
        dossier_ = std::move(autre.dossier_);
        fichier_ = std::move(autre.fichier_);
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
    if (dossier_)
        dossier_->abandonne(fichier_);
}

DepotReponses::DepotReponses(const std::string& dossierCorrigible)
    : corrigible_(dossierCorrigible), racine_(esd::Dossier::ouvre(dossierCorrigible, erreurRacine_)),
      neufs_(std::make_unique<DossiersNeufs>(racine_, corrigible_))
{
    // What a collection or an export stopped midway left behind.
    if (racine_.ouvert())
        racine_.oteRestes(true);
}

DepotReponses::~DepotReponses()
{
    try {
        attendsLeNommage();
    } catch (...) {
        // Out of memory while naming: the answers not named are gone with
        // their unnamed files, and no report is made any more.
    }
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
        // A folder closed here and opened again is listed once every answer
        // sent to be named has its name: a listing beside the naming could
        // miss them, and a later copy of a filed message would be taken for
        // another reply of its sender.
        envoieLeLot();
        attendsLeNommage();
        placeLesNeufs();
        const std::lock_guard<std::mutex> garde(verrou_);
        references_.clear();
    }
    if (Reference* neuve = referenceNeuve(nom, dossierCree))
        return neuve;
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

DepotReponses::Reference* DepotReponses::referenceNeuve(const std::string& nom, std::string& dossierCree)
{
    // The working folder itself, or a name no folder of it may bear, is
    // opened as it always was, and refused there.
    if (nom.empty() || nom.find('/') != std::string::npos || nom.find('\0') != std::string::npos
        || racine_.entree(nom) != esd::Dossier::Entree::Absente)
        return nullptr;
    auto dossier = neufs_->cree(nom);
    if (!dossier)
        return nullptr;
    dossierCree = esd::JoinsChemin(corrigible_, nom);
    Reference reference{dossier, {}};
    reference.liste = true;
    reference.neuf = true;
    const std::lock_guard<std::mutex> garde(verrou_);
    return &references_.emplace(nom, std::move(reference)).first->second;
}

void DepotReponses::placeLesNeufs()
{
    for (auto& refus : neufs_->place())
        refus_.push_back(std::move(refus));
}

const std::vector<std::string>& DepotReponses::dossiersPasCrees() const
{
    return neufs_->pasCrees();
}

std::shared_ptr<const esd::Dossier> DepotReponses::dossierSansEntree(
    const std::string& nomDossier, const std::string& nom, const std::string& nomAncien) const
{
    std::shared_ptr<const esd::Dossier> dossier;
    bool nomPeutExister = false;
    bool ancienPeutExister = false;
    {
        const std::lock_guard<std::mutex> garde(verrou_);
        const auto trouve = references_.find(nomDossier);
        if (trouve == references_.end() || trouve->second.neuf)
            return nullptr;
        dossier = trouve->second.dossier;
        nomPeutExister = trouve->second.peutExister(nom);
        ancienPeutExister = !nomAncien.empty() && trouve->second.peutExister(nomAncien);
    }
    if (nomPeutExister && dossier->entree(nom) != esd::Dossier::Entree::Absente)
        return nullptr;
    if (ancienPeutExister && dossier->entree(nomAncien) != esd::Dossier::Entree::Absente)
        return nullptr;
    return dossier;
}

DepotReponses::Ecrite DepotReponses::ecrisAvance(const std::string& reference, const std::string& expediteur,
    const std::string& ancien, std::string_view texte) const
{
    Ecrite ecrite;
    auto dossier = dossierSansEntree(
        esd::NomBorne(reference, ""), esd::NomBorne(expediteur, Extension), NomAncien(ancien, expediteur));
    if (!dossier)
        return ecrite;
    ecrite.erreur_ = dossier->ecritEnAttente(texte, ecrite.fichier_);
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
    depot.dossier = esd::JoinsChemin(corrigible_, nomDossier);
    depot.nomDossier = nomDossier;
    // A name of the batch being named is judged on what the naming left
    // there, as it would be had the batch been named before this message.
    const std::string nomAncien = NomAncien(ancien, expediteur);
    if (nomsEnNommage_.contains({nomDossier, nom})
        || (!nomAncien.empty() && nomsEnNommage_.contains({nomDossier, nomAncien})))
        attendsLeNommage();
    const auto entree = [&](const std::string& candidat) {
        if (nomsEnAttente_.contains({nomDossier, candidat}))
            return esd::Dossier::Entree::Fichier;
        return dossier->peutExister(candidat) ? dossier->dossier->entree(candidat) : esd::Dossier::Entree::Absente;
    };
    const auto nomEntree = entree(nom);
    if (nomEntree == esd::Dossier::Entree::Fichier) {
        depot.etat = occupant(*dossier, nomDossier, nom, texte);
        depot.detail = expediteur;
        depot.fichier = nom;
        return depot;
    }
    // Answers filed by earlier versions of the program carry the sender as
    // the sender line read literally: such a file means the message is
    // already filed, never that it needs a second row.
    if (!nomAncien.empty() && entree(nomAncien) == esd::Dossier::Entree::Fichier) {
        depot.etat = occupant(*dossier, nomDossier, nomAncien, texte);
        depot.detail = ancien;
        depot.fichier = nomAncien;
        return depot;
    }
    if (nomEntree == esd::Dossier::Entree::Dossier) {
        depot.erreur = EISDIR;
        depot.detail = chemin;
        return depot;
    }
    if (dossier->neuf) {
        depot.erreur = neufs_->ecris(*dossier->dossier, nom, texte, message, expediteur, chemin);
        if (depot.erreur != 0) {
            depot.detail = chemin;
            return depot;
        }
        const std::lock_guard<std::mutex> garde(verrou_);
        dossier->ajoute(nom);
        depot.etat = Depot::Etat::EnAttente;
        depot.fichier = nom;
        return depot;
    }
    // Written ahead into this very folder, the answer only needs its name;
    // written into one since closed, it is written again here.
    const bool avance = ecrite.dossier_ == dossier->dossier;
    esd::FichierEnAttente fichier = avance ? std::move(ecrite.fichier_) : esd::FichierEnAttente();
    const int erreur = avance ? ecrite.erreur_ : dossier->dossier->ecritEnAttente(texte, fichier);
    if (erreur != 0) {
        depot.erreur = erreur;
        depot.detail = chemin;
        return depot;
    }
    nomsEnAttente_.emplace(std::pair(nomDossier, nom), lot_.size());
    {
        const std::lock_guard<std::mutex> garde(verrou_);
        dossier->ajoute(nom);
    }
    lot_.push_back({dossier->dossier, nomDossier, std::move(fichier), nom, message, expediteur, chemin});
    depot.etat = Depot::Etat::EnAttente;
    depot.fichier = nom;
    if (lot_.size() >= ReponsesParLot)
        envoieLeLot();
    return depot;
}

DepotReponses::Depot::Etat DepotReponses::occupant(
    const Reference& reference, const std::string& nomDossier, const std::string& nom, std::string_view texte)
{
    const std::string_view entete = EnTete(texte);
    const auto attente = nomsEnAttente_.find({nomDossier, nom});
    const auto concordance = attente == nomsEnAttente_.end()
        ? reference.dossier->concorde(nom, texte, entete.size())
        : reference.dossier->concorde(lot_[attente->second].fichier, texte, entete.size());
    switch (concordance) {
    case esd::Dossier::Concordance::Entiere:
        return Depot::Etat::Classee;
    case esd::Dossier::Concordance::Debut:
        // The same header lines above another text: the answer corrected
        // since, when they name the message; without a name, another reply
        // cannot be told from it, and is said.
        return NommeLeMessage(entete) ? Depot::Etat::Classee : Depot::Etat::Existait;
    case esd::Dossier::Concordance::Aucune:
        break;
    }
    return Depot::Etat::Existait;
}

// One flush of the disk for the whole batch, then the names, then the
// folders that now hold them.
std::vector<DepotReponses::Refus> DepotReponses::NommeLot(
    std::vector<Attente>& lot, const esd::Dossier& racine, bool racineModifiee)
{
    std::vector<Refus> refus;
    const int erreurDisque = racine.synchroniseDisque();
    std::set<const esd::Dossier*> modifies;
    for (Attente& attente : lot) {
        int erreur = erreurDisque;
        if (erreur == 0)
            erreur = attente.dossier->nomme(attente.fichier, attente.nom);
        else
            attente.dossier->abandonne(attente.fichier);
        if (erreur == 0) {
            modifies.insert(attente.dossier.get());
            continue;
        }
        const bool existait = erreur == EEXIST && attente.dossier->entree(attente.nom) == esd::Dossier::Entree::Fichier;
        refus.push_back({attente.message, existait ? attente.expediteur : attente.chemin, existait, erreur});
    }
    for (const Attente& attente : lot)
        if (modifies.erase(attente.dossier.get()))
            attente.dossier->synchronise();
    if (racineModifiee)
        racine.synchronise();
    return refus;
}

// One batch is named at a time, in the order of the batches; where no
// thread can be started, it is named when waited for.
void DepotReponses::envoieLeLot()
{
    attendsLeNommage();
    if (lot_.empty())
        return;
    nomsEnNommage_ = std::move(nomsEnAttente_);
    nomsEnAttente_.clear();
    nommage_ = std::async(std::launch::async | std::launch::deferred,
        [lot = std::move(lot_), &racine = racine_, racineModifiee = std::exchange(racineModifiee_, false)]() mutable {
            return NommeLot(lot, racine, racineModifiee);
        });
    lot_.clear();
}

void DepotReponses::attendsLeNommage()
{
    if (!nommage_.valid())
        return;
    for (auto& refus : nommage_.get())
        refus_.push_back(std::move(refus));
    nomsEnNommage_.clear();
}

void DepotReponses::abandonneLeLot()
{
    for (Attente& attente : lot_)
        attente.dossier->abandonne(attente.fichier);
    lot_.clear();
    nomsEnAttente_.clear();
}

std::vector<DepotReponses::Refus> DepotReponses::termine()
{
    envoieLeLot();
    placeLesNeufs();
    attendsLeNommage();
    return std::move(refus_);
}

}  // namespace workflow
