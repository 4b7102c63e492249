// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/depot_reponses.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <set>

#include "esd/chemins.h"
#include "esd/nettoyage.h"

namespace workflow {

namespace {

// Reference folders held open at most: each costs a handle of the process.
constexpr std::size_t DossiersOuverts = 256;

constexpr std::string_view Extension = ".txt";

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

std::shared_ptr<esd::Dossier> DepotReponses::dossierDe(const std::string& nom, std::string& dossierCree, int& erreur)
{
    if (const auto trouve = dossiers_.find(nom); trouve != dossiers_.end())
        return trouve->second;
    if (!racine_.ouvert()) {
        erreur = erreurRacine_;
        return nullptr;
    }
    if (dossiers_.size() >= DossiersOuverts) {
        nommeLeLot();
        dossiers_.clear();
    }
    bool cree = false;
    auto dossier = std::make_shared<esd::Dossier>(racine_.sousDossier(nom, cree, erreur));
    if (!dossier->ouvert())
        return nullptr;
    if (cree) {
        dossierCree = esd::JoinsChemin(corrigible_, nom);
        racineModifiee_ = true;
    }
    dossiers_.emplace(nom, dossier);
    return dossier;
}

DepotReponses::Depot DepotReponses::depose(const std::string& message, const std::string& reference,
    const std::string& expediteur, const std::string& ancien, std::string_view texte)
{
    Depot depot;
    const std::string nomDossier = esd::NomBorne(reference, "");
    const std::string nom = esd::NomBorne(expediteur, Extension);
    const std::string chemin = esd::JoinsChemin(esd::JoinsChemin(corrigible_, nomDossier), nom);
    const auto dossier = dossierDe(nomDossier, depot.dossierCree, depot.erreur);
    if (!dossier) {
        depot.detail = chemin;
        return depot;
    }
    if (const auto etat = occupant(dossier, nom, texte)) {
        depot.etat = *etat;
        depot.detail = expediteur;
        return depot;
    }
    // Answers filed by earlier versions of the program carry the sender as
    // the sender line read literally: such a file means the message is
    // already filed, never that it needs a second row.
    if (!ancien.empty() && ancien != expediteur && ancien.find(esd::SeparateurChemin) == std::string::npos
        && ancien.find('\0') == std::string::npos) {
        if (const auto etat = occupant(dossier, esd::NomBorne(ancien, Extension), texte)) {
            depot.etat = *etat;
            depot.detail = ancien;
            return depot;
        }
    }
    if (dossier->entree(nom) == esd::Dossier::Entree::Dossier) {
        depot.erreur = EISDIR;
        depot.detail = chemin;
        return depot;
    }
    std::string temporaire;
    if (const int erreur = dossier->ecritTemporaire(texte, temporaire)) {
        depot.erreur = erreur;
        depot.detail = chemin;
        return depot;
    }
    nomsEnAttente_.emplace(std::pair(dossier.get(), nom), temporaire);
    lot_.push_back({dossier, std::move(temporaire), nom, message, expediteur, chemin});
    depot.etat = Depot::Etat::EnAttente;
    if (lot_.size() >= ReponsesParLot)
        nommeLeLot();
    return depot;
}

std::optional<DepotReponses::Depot::Etat> DepotReponses::occupant(
    const std::shared_ptr<esd::Dossier>& dossier, const std::string& nom, std::string_view texte) const
{
    const std::string_view entete = EnTete(texte);
    std::string fichier = nom;
    if (const auto attente = nomsEnAttente_.find({dossier.get(), nom}); attente != nomsEnAttente_.end())
        fichier = attente->second;
    else if (dossier->entree(nom) != esd::Dossier::Entree::Fichier)
        return std::nullopt;
    switch (dossier->concorde(fichier, texte, entete.size())) {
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
