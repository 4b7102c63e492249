// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/collecte.h"

#include <utility>

#include "esd/chemins.h"
#include "esd/nettoyage.h"
#include "esd/parallele.h"
#include "parsing/extraction.h"
#include "parsing/mbox.h"
#include "parsing/texte_reponse.h"
#include "workflow/boite_courrier.h"
#include "workflow/depot_reponses.h"
#include "workflow/messages.h"
#include "workflow/rapport_collecte.h"

namespace workflow {

namespace {

using messages::Raison;

// A name taken from a message may only name an entry of the folder it is
// joined to, or that folder itself: never its parent, never a deeper folder,
// and never a name the file system would read shorter than it is.
bool NommeUneEntree(const std::string& nom)
{
    return nom != ".." && nom.find(esd::SeparateurChemin) == std::string::npos && nom.find('\0') == std::string::npos;
}

struct MessageLu {
    // Mbox: a mail store holding many messages, each read apart afterwards.
    enum class Etat { Illisible, PasUnCourriel, Lu, Mbox } etat = Etat::Illisible;
    parsing::TexteReponse reponse;
    parsing::TQuestionnaire questionnaire;
};

// Everything that can be done apart from the other messages: reading,
// decoding, extracting. It runs on every core.
MessageLu LisMessage(const MessageStocke& stocke)
{
    MessageLu lu;
    const auto octets = LisMessageStocke(stocke);
    if (!octets)
        return lu;
    if (stocke.rang == 0 && parsing::EstMbox(*octets)) {
        lu.etat = MessageLu::Etat::Mbox;
        return lu;
    }
    lu.reponse = parsing::TexteDeReponse(*octets);
    if (!lu.reponse.estMessage) {
        lu.etat = MessageLu::Etat::PasUnCourriel;
        return lu;
    }
    lu.etat = MessageLu::Etat::Lu;
    lu.questionnaire = parsing::ExtraisLesChampsTexte(lu.reponse.texte);
    return lu;
}

MessageLu LisMessageSur(const MessageStocke& stocke)
{
    try {
        return LisMessage(stocke);
    } catch (...) {
        return MessageLu{};  // out of memory: told as unreadable, the rest goes on
    }
}

// Files the messages one after the other in listing order, so that the
// first reply of a sender is the one kept.
class Collecteur {
public:
    explicit Collecteur(const std::string& dossierCorrigible) : depot_(dossierCorrigible) {}

    void classe(const MessageStocke& stocke, const MessageLu& lu)
    {
        rapport_.compteLu();
        const std::string nom
            = stocke.rang == 0 ? stocke.nom : messages::MessageDeMbox(stocke.nom, stocke.rang, lu.reponse.messageId);
        if (lu.etat == MessageLu::Etat::Illisible)
            return rapport_.ajoute(nom, Raison::Illisible);
        if (lu.etat == MessageLu::Etat::PasUnCourriel)
            return rapport_.ajoute(nom, Raison::PasUnCourriel);
        const parsing::TQuestionnaire& questionnaire = lu.questionnaire;
        if (questionnaire.NbreChamps < 0)
            return rapport_.ajoute(nom, Raison::SansExpediteur);
        if (questionnaire.NbreChamps == 0)
            return rapport_.ajoute(nom, Raison::SansChamp);
        const std::string reference = esd::OteCaractIllegaux(questionnaire.Champ[1]);
        const std::string& expediteur = questionnaire.Champ[0];
        if (!NommeUneEntree(reference))
            return rapport_.ajoute(nom, Raison::NomRefuse, reference);
        if (!NommeUneEntree(expediteur + ".txt"))
            return rapport_.ajoute(nom, Raison::NomRefuse, expediteur);
        const auto depot = depot_.depose(nom, reference, expediteur, lu.reponse.expediteurAncien, lu.reponse.texte);
        if (!depot.dossierCree.empty())
            lignes_.push_back(messages::DossierCree(depot.dossierCree));
        switch (depot.etat) {
        case DepotReponses::Depot::Etat::EnAttente:
            ++compteur_;
            return rapport_.compteClasse();
        case DepotReponses::Depot::Etat::Existait:
            ++compteur_;
            return rapport_.ajoute(nom, Raison::DejaClassee, depot.detail);
        case DepotReponses::Depot::Etat::Echec:
            return rapport_.ajoute(nom, Raison::EcritureImpossible, depot.detail, depot.erreur);
        }
    }

    std::size_t lus() const { return rapport_.lus(); }

    std::vector<std::string> lignes(std::vector<std::string> finales = {}) &&
    {
        for (const auto& refus : depot_.termine()) {
            rapport_.annuleClasse();
            if (refus.existait) {
                rapport_.ajoute(refus.message, Raison::DejaClassee, refus.detail);
            } else {
                --compteur_;
                rapport_.ajoute(refus.message, Raison::EcritureImpossible, refus.detail, refus.erreur);
            }
        }
        lignes_.push_back(messages::CompteCollecte(compteur_));
        if (rapport_.lus() > 0)
            for (auto& ligne : rapport_.lignes())
                lignes_.push_back(std::move(ligne));
        for (auto& ligne : finales)
            lignes_.push_back(std::move(ligne));
        return std::move(lignes_);
    }

private:
    DepotReponses depot_;
    std::vector<std::string> lignes_;
    RapportCollecte rapport_;
    int compteur_ = 0;
};

std::vector<std::string> SansCollecte(std::string raison)
{
    return {messages::CompteCollecte(0), std::move(raison)};
}

}  // namespace

std::vector<std::string> Collecte(
    const std::string& dossierCourrier, const std::string& dossierCorrigible, const Progression& progression)
{
    // Without a working folder the answers would land in the current folder.
    if (dossierCorrigible.empty())
        return SansCollecte(messages::DossierCorrigibleVide());
    if (dossierCourrier.empty())
        return SansCollecte(messages::DossierCourrierVide());
    const DossierCourrier courrier = MessagesDuDossier(dossierCourrier);
    switch (courrier.etat) {
    case EtatDossierCourrier::Absent:
        return SansCollecte(messages::DossierCourrierAbsent(dossierCourrier));
    case EtatDossierCourrier::Illisible:
        return SansCollecte(messages::DossierCourrierIllisible(dossierCourrier));
    case EtatDossierCourrier::SansFichier:
        return SansCollecte(messages::DossierCourrierSansFichier(dossierCourrier));
    case EtatDossierCourrier::Lu:
        break;
    }
    Collecteur collecteur(dossierCorrigible);
    const auto& fichiers = courrier.messages;
    std::size_t fichiersLus = 0;
    bool arrete = false;
    // Told after each message; an mbox counts as one file until it is opened.
    const auto continuer = [&] {
        arrete = progression && !progression(collecteur.lus(), collecteur.lus() + fichiers.size() - fichiersLus);
        return !arrete;
    };
    const auto classe = [&](const std::vector<MessageStocke>& stockes, std::size_t i, MessageLu&& lu) {
        if (lu.etat != MessageLu::Etat::Mbox) {
            collecteur.classe(stockes[i], lu);
            return continuer();
        }
        // Each message of a mail store holding many is read like a file of its own.
        const std::vector<MessageStocke> contenus = MessagesDeMbox(stockes[i]);
        // Read a moment ago, it can no longer be: it is said so.
        if (contenus.empty()) {
            collecteur.classe(stockes[i], MessageLu{});
            return continuer();
        }
        esd::TraiteEnOrdre<MessageLu>(
            contenus.size(), [&](std::size_t j) { return LisMessageSur(contenus[j]); },
            [&](std::size_t j, MessageLu&& message) {
                collecteur.classe(contenus[j], message);
                return continuer();
            });
        return !arrete;
    };
    esd::TraiteEnOrdre<MessageLu>(
        fichiers.size(), [&](std::size_t i) { return LisMessageSur(fichiers[i]); },
        [&](std::size_t i, MessageLu&& lu) {
            fichiersLus = i + 1;
            return classe(fichiers, i, std::move(lu));
        });
    std::vector<std::string> finales;
    if (arrete)
        finales.push_back(
            messages::CollecteInterrompue(collecteur.lus(), collecteur.lus() + fichiers.size() - fichiersLus));
    return std::move(collecteur).lignes(std::move(finales));
}

}  // namespace workflow
