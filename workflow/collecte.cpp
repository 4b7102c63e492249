// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/collecte.h"

#include <optional>
#include <set>
#include <utility>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/nettoyage.h"
#include "esd/parallele.h"
#include "parsing/conversion.h"
#include "parsing/extraction.h"
#include "parsing/mbox.h"
#include "parsing/texte_reponse.h"
#include "workflow/boite_courrier.h"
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
    enum class Etat { Illisible, PasUnCourriel, Demesure, Lu, Mbox } etat = Etat::Illisible;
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
    if (lu.reponse.exces != parsing::Exces::Aucun) {
        lu.etat = MessageLu::Etat::Demesure;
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
    explicit Collecteur(const std::string& dossierCorrigible) : corrigible_(dossierCorrigible) {}

    void classe(const MessageStocke& stocke, const MessageLu& lu)
    {
        rapport_.compteLu();
        const std::string nom
            = stocke.rang == 0 ? stocke.nom : messages::MessageDeMbox(stocke.nom, stocke.rang, lu.reponse.messageId);
        if (lu.etat == MessageLu::Etat::Illisible)
            return rapport_.ajoute(nom, Raison::Illisible);
        if (lu.etat == MessageLu::Etat::PasUnCourriel)
            return rapport_.ajoute(nom, Raison::PasUnCourriel);
        if (lu.etat == MessageLu::Etat::Demesure)
            return rapport_.ajoute(nom, Raison::Demesure, messages::Demesure(lu.reponse.exces));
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
        const std::string dest = esd::JoinsChemin(corrigible_, reference);
        prepareDossier(dest);
        const std::string cible = esd::JoinsChemin(dest, expediteur + ".txt");
        if (const auto ancien = ClasseSousLAncienNom(dest, cible, expediteur, lu.reponse.expediteurAncien)) {
            ++compteur_;
            return rapport_.ajoute(nom, Raison::DejaClassee, *ancien);
        }
        switch (parsing::ClasseReponse(cible, lu.reponse.texte)) {
        case parsing::Classement::Ecrit:
            ++compteur_;
            return rapport_.compteClasse();
        case parsing::Classement::Existait:
            ++compteur_;
            return rapport_.ajoute(nom, Raison::DejaClassee, expediteur);
        case parsing::Classement::Echec:
            return rapport_.ajoute(nom, Raison::EcritureImpossible, cible);
        }
    }

    std::size_t lus() const { return rapport_.lus(); }

    std::vector<std::string> lignes(std::vector<std::string> finales = {}) &&
    {
        lignes_.push_back(messages::CompteCollecte(compteur_));
        if (rapport_.lus() > 0)
            for (auto& ligne : rapport_.lignes())
                lignes_.push_back(std::move(ligne));
        for (auto& ligne : finales)
            lignes_.push_back(std::move(ligne));
        return std::move(lignes_);
    }

private:
    // The reference folder is made at its first answer; the folders known to
    // exist are remembered, so that each answer costs no look at its folder.
    void prepareDossier(const std::string& dest)
    {
        if (dossiersPrets_.contains(dest))
            return;
        if (!esd::DossierExiste(dest) && esd::CreeDossier(dest))
            lignes_.push_back(messages::DossierCree(dest));
        if (esd::DossierExiste(dest))
            dossiersPrets_.insert(dest);
    }

    // Answers filed by earlier versions of the program carry the sender as
    // the sender line read literally ("'Zoé_Fontaine' (z@x)"): such a file
    // means the message is already filed, never that it needs a second row.
    static std::optional<std::string> ClasseSousLAncienNom(
        const std::string& dest, const std::string& cible, const std::string& expediteur, const std::string& ancien)
    {
        if (ancien.empty() || ancien == expediteur || !NommeUneEntree(ancien + ".txt") || esd::FichierExiste(cible))
            return std::nullopt;
        if (!esd::FichierExiste(esd::JoinsChemin(dest, ancien + ".txt")))
            return std::nullopt;
        return ancien;
    }

    const std::string& corrigible_;
    std::set<std::string> dossiersPrets_;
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
