// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/collecte.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "esd/budget_memoire.h"
#include "esd/chemins.h"
#include "esd/dossier.h"
#include "esd/fichier.h"
#include "esd/nettoyage.h"
#include "esd/verrou_dossier.h"
#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "workflow/depot_reponses.h"
#include "workflow/dossier_courrier.h"
#include "workflow/memoire_collecte.h"
#include "workflow/messages.h"
#include "workflow/rapport_collecte.h"

namespace workflow {

namespace {

using messages::Raison;

// A name taken from a message may only name an entry of the folder it is
// joined to, or that folder itself: never its parent, never a deeper folder,
// and never a name the file system would read shorter than it is. Nor one
// of this program's temporary names, which a later run would remove as a
// leftover with the answers in it.
bool NommeUneEntree(const std::string& nom)
{
    return nom != ".." && nom.find(esd::SeparateurChemin) == std::string::npos && nom.find('\0') == std::string::npos
        && !esd::EstTemporaire(nom);
}

// What decoding a message takes beyond its bytes, in times its size, and the
// memory the threads reading messages share.
constexpr std::uint64_t FacteurDeDecodage = 5;
constexpr std::uint64_t MemoireDeDecodage = 1ull << 30;

esd::BudgetMemoire& BudgetDeDecodage()
{
    static esd::BudgetMemoire budget(MemoireDeDecodage);
    return budget;
}

struct MessageLu {
    // Souvenu: as the last collection left it, bytes and answer file alike.
    enum class Etat { Illisible, PasUnCourriel, Demesure, Lu, Souvenu } etat = Etat::Illisible;
    const Souvenir* souvenu = nullptr;
    // What the source says of the bytes, and their fingerprint, for the
    // next collection.
    std::string identite;
    std::uint64_t empreinte = 0;
    parsing::TexteReponse reponse;
    // What the filing needs of the answer: the extractor itself keeps a copy
    // of the whole text, which a message waiting for its turn need not hold.
    int nombreDeChamps = -1;
    std::string expediteur;
    // The reference folder's name, cleaned; the answer as written ahead.
    std::string reference;
    DepotReponses::Ecrite ecrite;
};

// The answer's reference and sender, when they may name its folder and file.
bool NommeUnFichier(const MessageLu& lu)
{
    return lu.nombreDeChamps > 0 && NommeUneEntree(lu.reference) && NommeUneEntree(lu.expediteur + ".txt");
}

// Everything that can be done apart from the other messages: reading,
// decoding, extracting, writing the answer without its name. It runs
// on every core when the source allows it.
MessageLu LisMessage(
    const SourceCourrier& source, std::size_t i, const DepotReponses& depot, const MemoireCollecte& memoire)
{
    MessageLu lu;
    const std::string& cle = source.messages()[i].cle;
    const Souvenir* souvenu = memoire.souvenir(cle);
    const auto souvenuTient = [&] { return memoire.tientToujours(*souvenu); };
    lu.identite = source.identite(i).value_or(std::string());
    if (memoire.connait(cle, lu.identite) && souvenuTient()) {
        lu.etat = MessageLu::Etat::Souvenu;
        lu.souvenu = souvenu;
        return lu;
    }
    // Reading and decoding take a few times the message's size: the threads
    // share one budget, reserved before the reading when the size is known,
    // and a message larger than it is read alone.
    std::optional<esd::BudgetMemoire::Part> budget;
    if (const auto annoncee = source.taille(i))
        budget.emplace(BudgetDeDecodage(), *annoncee * (1 + FacteurDeDecodage));
    auto octets = source.lis(i);
    if (!octets)
        return lu;
    if (!budget)
        budget.emplace(BudgetDeDecodage(), octets->size() * (1 + FacteurDeDecodage));
    lu.empreinte = EmpreinteMessage(*octets);
    if (souvenu && lu.empreinte == souvenu->empreinte && souvenuTient()) {
        lu.etat = MessageLu::Etat::Souvenu;
        lu.souvenu = souvenu;
        return lu;
    }
    lu.reponse = parsing::TexteDeReponse(*octets);
    // The bytes as stored are no longer needed: the extraction works on a
    // copy of the answer's text, as large.
    octets.reset();
    if (!lu.reponse.estMessage) {
        lu.etat = MessageLu::Etat::PasUnCourriel;
        return lu;
    }
    if (lu.reponse.exces != parsing::Exces::Aucun) {
        lu.etat = MessageLu::Etat::Demesure;
        return lu;
    }
    lu.etat = MessageLu::Etat::Lu;
    {
        const parsing::Extracteur reponse = parsing::ExtraisReponse(lu.reponse.texte);
        lu.nombreDeChamps = reponse.nombreDeChamps();
        lu.expediteur = reponse.expediteur();
        if (lu.nombreDeChamps > 0)
            lu.reference = esd::OteCaractIllegaux(std::string(reponse.champ(1)));
    }
    if (NommeUnFichier(lu))
        lu.ecrite = depot.ecrisAvance(lu.reference, lu.expediteur, lu.reponse.expediteurAncien, lu.reponse.texte);
    return lu;
}

MessageLu LisMessageSur(
    const SourceCourrier& source, std::size_t i, const DepotReponses& depot, const MemoireCollecte& memoire)
{
    try {
        return LisMessage(source, i, depot, memoire);
    } catch (...) {
        return MessageLu{};  // out of memory: told as unreadable, the rest goes on
    }
}

// Files the messages one after the other in the source's order, so that the
// first reply of a sender is the one kept.
class Collecteur {
public:
    Collecteur(const std::string& dossierCorrigible, MemoireCollecte& memoire)
        : corrigible_(dossierCorrigible), depot_(dossierCorrigible), memoire_(memoire)
    {
    }

    const DepotReponses& depot() const { return depot_; }
    const MemoireCollecte& memoire() const { return memoire_; }

    void classe(const MessageSource& stocke, MessageLu& lu)
    {
        rapport_.compteLu();
        if (lu.etat == MessageLu::Etat::Souvenu)
            return classeSouvenu(stocke, lu);
        const std::string nom = NomDans(stocke, lu.reponse.messageId);
        Souvenir souvenir;
        souvenir.identite = std::move(lu.identite);
        souvenir.empreinte = lu.empreinte;
        souvenir.messageId = lu.reponse.messageId;
        const auto raison = [&](Raison laquelle, const std::string& detail = {}) {
            rapport_.ajoute(nom, laquelle, detail);
            souvenir.raison = laquelle;
            souvenir.detail = detail;
            memoire_.retiens(stocke.cle, std::move(souvenir));
        };
        if (lu.etat == MessageLu::Etat::Illisible)
            return rapport_.ajoute(nom, Raison::Illisible);  // may read next time
        if (lu.etat == MessageLu::Etat::PasUnCourriel)
            return raison(Raison::PasUnCourriel);
        if (lu.etat == MessageLu::Etat::Demesure)
            return raison(Raison::Demesure, messages::Demesure(lu.reponse.exces));
        if (lu.nombreDeChamps < 0)
            return raison(Raison::SansExpediteur);
        if (lu.nombreDeChamps == 0)
            return raison(Raison::SansChamp);
        const std::string& reference = lu.reference;
        const std::string& expediteur = lu.expediteur;
        if (!NommeUneEntree(reference))
            return raison(Raison::NomRefuse, reference);
        if (!NommeUneEntree(expediteur + ".txt"))
            return raison(Raison::NomRefuse, expediteur);
        const auto depot = depot_.depose(
            nom, reference, expediteur, lu.reponse.expediteurAncien, lu.reponse.texte, std::move(lu.ecrite));
        if (!depot.dossierCree.empty())
            lignes_.push_back(messages::DossierCree(depot.dossierCree));
        if (depot.etat != DepotReponses::Depot::Etat::Echec)
            dossiersReponses_.insert(depot.dossier);
        souvenir.dossier = depot.nomDossier;
        souvenir.fichier = depot.fichier;
        switch (depot.etat) {
        case DepotReponses::Depot::Etat::EnAttente:
            enAttente_.emplace(nom, stocke.cle);
            retiensAvecSonFichier(stocke.cle, Souvenir::Genre::Classee, std::move(souvenir));
            return rapport_.compteClasse();
        case DepotReponses::Depot::Etat::Classee:
            retiensAvecSonFichier(stocke.cle, Souvenir::Genre::Classee, std::move(souvenir));
            return rapport_.compteClasseAvant();
        case DepotReponses::Depot::Etat::Existait:
            souvenir.detail = depot.detail;
            retiensAvecSonFichier(stocke.cle, Souvenir::Genre::Existait, std::move(souvenir));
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
            if (const auto cle = enAttente_.find(refus.message); cle != enAttente_.end())
                memoire_.oublie(cle->second);
            rapport_.annuleClasse();
            if (refus.existait)
                rapport_.ajoute(refus.message, Raison::DejaClassee, refus.detail);
            else
                rapport_.ajoute(refus.message, Raison::EcritureImpossible, refus.detail, refus.erreur);
        }
        for (const auto& dossier : depot_.dossiersPasCrees())
            std::erase(lignes_, messages::DossierCree(dossier));
        for (const auto& cle : aConstater_)
            memoire_.constateReponse(cle);
        memoire_.enregistre();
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
    static std::string NomDans(const MessageSource& stocke, const std::string& messageId)
    {
        return stocke.rang == 0 ? stocke.nom : messages::MessageDeMbox(stocke.nom, stocke.rang, messageId);
    }

    // A message whose bytes and answer file are as the last collection left
    // them ends as it ended then, with the same line or count.
    void classeSouvenu(const MessageSource& stocke, MessageLu& lu)
    {
        const Souvenir& souvenir = *lu.souvenu;
        const std::string nom = NomDans(stocke, souvenir.messageId);
        switch (souvenir.genre) {
        case Souvenir::Genre::Raison:
            rapport_.ajoute(nom, souvenir.raison, souvenir.detail);
            break;
        case Souvenir::Genre::Classee:
            dossiersReponses_.insert(esd::JoinsChemin(corrigible_, souvenir.dossier));
            rapport_.compteClasseAvant();
            break;
        case Souvenir::Genre::Existait:
            dossiersReponses_.insert(esd::JoinsChemin(corrigible_, souvenir.dossier));
            rapport_.ajoute(nom, Raison::DejaClassee, souvenir.detail);
            break;
        }
        // Known by its bytes, a file whose identity changed is known by that
        // one next time.
        if (lu.identite.empty() || lu.identite == souvenir.identite)
            return memoire_.garde(stocke.cle);
        Souvenir renouvele = souvenir;
        renouvele.identite = std::move(lu.identite);
        memoire_.retiens(stocke.cle, std::move(renouvele));
    }

    // The answer file a message was filed in or told apart from is known once
    // every answer has its name, at the end: the file may be one of this
    // collection.
    void retiensAvecSonFichier(const std::string& cle, Souvenir::Genre genre, Souvenir souvenir)
    {
        souvenir.genre = genre;
        memoire_.retiens(cle, std::move(souvenir));
        aConstater_.push_back(cle);
    }

    std::string corrigible_;
    DepotReponses depot_;
    MemoireCollecte& memoire_;
    // The answers waiting for their names, by the report's name of their
    // message: the key of each.
    std::unordered_map<std::string, std::string> enAttente_;
    std::vector<std::string> aConstater_;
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

ResultatCollecte CollecteAvec(const SourceCourrier& source, const std::string& dossierCorrigible,
    const Progression& progression, MemoireCollecte& memoire)
{
    if (const auto raison = CorrigibleInutilisable(dossierCorrigible))
        return SansCollecte(*raison);
    // Another run filing into the same folder would find names taken while it
    // files, and tell them as other replies: one waits for the other.
    const esd::VerrouDossier verrou(dossierCorrigible);
    switch (source.etat().genre) {
    case EtatSource::Genre::Inaccessible:
        return SansCollecte(source.etat().explication);
    case EtatSource::Genre::SansMessage:
        return SansCollecte(source.etat().explication, false);
    case EtatSource::Genre::Lue:
        break;
    }
    Collecteur collecteur(dossierCorrigible, memoire);
    for (const auto& entree : source.nonLues())
        collecteur.ajouteNonLue(entree);
    const auto& stockes = source.messages();
    std::size_t faits = 0;
    const auto lis = [&](std::size_t i) { return LisMessageSur(source, i, collecteur.depot(), collecteur.memoire()); };
    const auto classe = [&](std::size_t i, MessageLu&& lu) {
        collecteur.classe(stockes[i], lu);
        faits = i + 1;
        return !progression || progression(faits, stockes.size());
    };
    ParcoursEnOrdre<MessageLu>(source, lis, classe);
    return std::move(collecteur).resultat(stockes.size() - faits);
}

}  // namespace

ResultatCollecte Collecte(
    const SourceCourrier& source, const std::string& dossierCorrigible, const Progression& progression)
{
    MemoireCollecte memoire(source.lieu(), dossierCorrigible);
    return CollecteAvec(source, dossierCorrigible, progression, memoire);
}

ResultatCollecte Collecte(
    const std::string& dossierCourrier, const std::string& dossierCorrigible, const Progression& progression)
{
    ResultatCollecte resultat;
    if (const auto raison = CorrigibleInutilisable(dossierCorrigible))
        resultat = SansCollecte(*raison);
    else if (dossierCourrier.empty())
        resultat = SansCollecte(messages::DossierCourrierVide());
    else {
        // The memory first: the files it knows are listed without a look.
        MemoireCollecte memoire(esd::CheminAbsolu(dossierCourrier), dossierCorrigible);
        const DossierCourrier source(dossierCourrier, {},
            [&](const std::string& cle, const std::string& identite) { return memoire.connait(cle, identite); });
        resultat = CollecteAvec(source, dossierCorrigible, progression, memoire);
    }
    resultat.lignes.insert(resultat.lignes.begin(), messages::DebutCollecte(dossierCourrier, dossierCorrigible));
    return resultat;
}

}  // namespace workflow
