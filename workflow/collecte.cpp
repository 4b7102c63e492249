// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/collecte.h"

#include <set>
#include <utility>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/nettoyage.h"
#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "workflow/depot_reponses.h"
#include "workflow/dossier_courrier.h"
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
    enum class Etat { Illisible, PasUnCourriel, Demesure, Lu } etat = Etat::Illisible;
    parsing::TexteReponse reponse;
    parsing::Extracteur questionnaire;
    // The reference folder's name, cleaned; the answer as written ahead.
    std::string reference;
    DepotReponses::Ecrite ecrite;
};

// The answer's reference and sender, when they may name its folder and file.
bool NommeUnFichier(const MessageLu& lu)
{
    return lu.questionnaire.nombreDeChamps() > 0 && NommeUneEntree(lu.reference)
        && NommeUneEntree(lu.questionnaire.expediteur() + ".txt");
}

// Everything that can be done apart from the other messages: reading,
// decoding, extracting, writing the answer without its name. It runs
// on every core when the source allows it.
MessageLu LisMessage(const SourceCourrier& source, std::size_t i, const DepotReponses& depot)
{
    MessageLu lu;
    const auto octets = source.lis(i);
    if (!octets)
        return lu;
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
    lu.questionnaire = parsing::ExtraisReponse(lu.reponse.texte);
    if (lu.questionnaire.nombreDeChamps() > 0)
        lu.reference = esd::OteCaractIllegaux(std::string(lu.questionnaire.champ(1)));
    if (NommeUnFichier(lu))
        lu.ecrite = depot.ecrisAvance(
            lu.reference, lu.questionnaire.expediteur(), lu.reponse.expediteurAncien, lu.reponse.texte);
    return lu;
}

MessageLu LisMessageSur(const SourceCourrier& source, std::size_t i, const DepotReponses& depot)
{
    try {
        return LisMessage(source, i, depot);
    } catch (...) {
        return MessageLu{};  // out of memory: told as unreadable, the rest goes on
    }
}

// Files the messages one after the other in the source's order, so that the
// first reply of a sender is the one kept.
class Collecteur {
public:
    explicit Collecteur(const std::string& dossierCorrigible) : depot_(dossierCorrigible) {}

    const DepotReponses& depot() const { return depot_; }

    void classe(const MessageSource& stocke, MessageLu& lu)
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
        const parsing::Extracteur& questionnaire = lu.questionnaire;
        if (questionnaire.nombreDeChamps() < 0)
            return rapport_.ajoute(nom, Raison::SansExpediteur);
        if (questionnaire.nombreDeChamps() == 0)
            return rapport_.ajoute(nom, Raison::SansChamp);
        const std::string& reference = lu.reference;
        const std::string& expediteur = questionnaire.expediteur();
        if (!NommeUneEntree(reference))
            return rapport_.ajoute(nom, Raison::NomRefuse, reference);
        if (!NommeUneEntree(expediteur + ".txt"))
            return rapport_.ajoute(nom, Raison::NomRefuse, expediteur);
        const auto depot = depot_.depose(
            nom, reference, expediteur, lu.reponse.expediteurAncien, lu.reponse.texte, std::move(lu.ecrite));
        if (!depot.dossierCree.empty())
            lignes_.push_back(messages::DossierCree(depot.dossierCree));
        if (depot.etat != DepotReponses::Depot::Etat::Echec)
            dossiersReponses_.insert(depot.dossier);
        switch (depot.etat) {
        case DepotReponses::Depot::Etat::EnAttente:
            return rapport_.compteClasse();
        case DepotReponses::Depot::Etat::Classee:
            return rapport_.compteClasseAvant();
        case DepotReponses::Depot::Etat::Existait:
            return rapport_.ajoute(nom, Raison::DejaClassee, depot.detail);
        case DepotReponses::Depot::Etat::Echec:
            return rapport_.ajoute(nom, Raison::EcritureImpossible, depot.detail, depot.erreur);
        }
    }

    void ajouteNonLue(const EntreeNonLue& entree) { rapport_.ajouteNonLue(entree); }

    ResultatCollecte resultat(std::size_t restants) &&
    {
        // Answers counted as filed that could not take their name after all.
        for (const auto& refus : depot_.termine()) {
            rapport_.annuleClasse();
            if (refus.existait)
                rapport_.ajoute(refus.message, Raison::DejaClassee, refus.detail);
            else
                rapport_.ajoute(refus.message, Raison::EcritureImpossible, refus.detail, refus.erreur);
        }
        ResultatCollecte resultat{
            rapport_.comptes(), std::move(lignes_), rapport_.echecs(), {}, std::move(dossiersReponses_)};
        // The answers this collection filed: not those filed before, nor the
        // replies left for the one already filed.
        resultat.lignes.push_back(messages::CompteCollecte(resultat.comptes.classeesMaintenant));
        if (resultat.comptes.lus > 0)
            for (auto& ligne : rapport_.lignes())
                resultat.lignes.push_back(std::move(ligne));
        if (restants > 0) {
            resultat.comptes.interrompue = true;
            resultat.lignes.push_back(
                messages::CollecteInterrompue(resultat.comptes.lus, resultat.comptes.lus + restants));
        }
        return resultat;
    }

private:
    DepotReponses depot_;
    std::vector<std::string> lignes_;
    std::set<std::string> dossiersReponses_;
    RapportCollecte rapport_;
};

// The reason first: the count that follows is the consequence.
ResultatCollecte SansCollecte(std::string raison, bool impossible = true)
{
    ResultatCollecte resultat;
    resultat.comptes.impossible = impossible;
    resultat.lignes = {raison, messages::CompteCollecte(0)};
    if (impossible)
        resultat.raison = std::move(raison);
    return resultat;
}

// Why answers cannot be filed in the working folder at all, if they cannot.
std::optional<std::string> CorrigibleInutilisable(const std::string& dossierCorrigible)
{
    // Without a working folder the answers would land in the current folder.
    if (dossierCorrigible.empty())
        return messages::DossierCorrigibleVide();
    if (!esd::DossierExiste(dossierCorrigible))
        return messages::DossierCorrigibleAbsent(dossierCorrigible);
    if (esd::EstEnLectureSeule(dossierCorrigible))
        return messages::DossierCorrigibleEnLectureSeule(dossierCorrigible);
    return std::nullopt;
}

}  // namespace

ResultatCollecte Collecte(
    const SourceCourrier& source, const std::string& dossierCorrigible, const Progression& progression)
{
    if (const auto raison = CorrigibleInutilisable(dossierCorrigible))
        return SansCollecte(*raison);
    switch (source.etat().genre) {
    case EtatSource::Genre::Inaccessible:
        return SansCollecte(source.etat().explication);
    case EtatSource::Genre::SansMessage:
        return SansCollecte(source.etat().explication, false);
    case EtatSource::Genre::Lue:
        break;
    }
    Collecteur collecteur(dossierCorrigible);
    for (const auto& entree : source.nonLues())
        collecteur.ajouteNonLue(entree);
    const auto& stockes = source.messages();
    std::size_t faits = 0;
    const auto lis = [&](std::size_t i) { return LisMessageSur(source, i, collecteur.depot()); };
    const auto classe = [&](std::size_t i, MessageLu&& lu) {
        collecteur.classe(stockes[i], lu);
        faits = i + 1;
        return !progression || progression(faits, stockes.size());
    };
    ParcoursEnOrdre<MessageLu>(source, lis, classe);
    return std::move(collecteur).resultat(stockes.size() - faits);
}

ResultatCollecte Collecte(
    const std::string& dossierCourrier, const std::string& dossierCorrigible, const Progression& progression)
{
    ResultatCollecte resultat;
    if (const auto raison = CorrigibleInutilisable(dossierCorrigible))
        resultat = SansCollecte(*raison);
    else if (dossierCourrier.empty())
        resultat = SansCollecte(messages::DossierCourrierVide());
    else
        resultat = Collecte(DossierCourrier(dossierCourrier), dossierCorrigible, progression);
    resultat.lignes.insert(resultat.lignes.begin(), messages::DebutCollecte(dossierCourrier, dossierCorrigible));
    return resultat;
}

}  // namespace workflow
