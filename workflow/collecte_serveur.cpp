// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/collecte_serveur.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "esd/casse.h"
#include "esd/secret.h"
#include "esd/synchronisation.h"
#include "esd/verrou_dossier.h"
#include "workflow/collecte.h"
#include "workflow/copie_locale.h"
#include "workflow/listing.h"
#include "workflow/messages.h"
#include "workflow/messages_serveur.h"
#include "workflow/session_imap.h"
#include "workflow/source_copie_locale.h"

namespace workflow {

namespace {

// Enough to keep the connection busy, few enough for the progress to move.
constexpr std::size_t MessagesParLot = 250;
constexpr std::size_t LotsEnVol = 2;
// The disk is synced and the state written every few batches, after the last
// one and whenever the download stops: a sync flushes the whole file system,
// other programs' writes too, and the messages not recorded yet are fetched
// again next time.
constexpr std::size_t LotsParSynchronisation = 4;

// Logs in; the password's copy made for the connection is wiped at once.
esd::EtatConnexion Ouvre(
    SessionImap& session, const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options)
{
    esd::ParametresConnexion parametres{compte.hote, compte.port, compte.tlsImplicite, compte.utilisateur, motDePasse,
        options.autorite, options.delai, options.continuer, options.jetonOAuth2, options.mecanismeOAuth2};
    const esd::EtatConnexion etat = session.ouvre(parametres);
    esd::EffaceSecret(parametres.motDePasse);
    esd::EffaceSecret(parametres.jetonOAuth2);
    if (options.connecte)
        options.connecte();
    return etat;
}

// The session's failure in one sentence.
std::string ErreurDeSession(const SessionImap& session, const CompteImap& compte, const OptionsServeur& options)
{
    switch (session.erreur()) {
    case ErreurImap::Aucune:
        break;
    case ErreurImap::Connexion:
        return messages::ErreurConnexion(session.etatConnexion(), compte.hote, compte.port, session.raison(),
            std::chrono::duration_cast<std::chrono::seconds>(options.delai));
    case ErreurImap::DossierAbsent:
        return messages::DossierServeurAbsent(compte.dossier);
    case ErreurImap::BoiteIndisponible:
        return messages::BoiteIndisponible(compte.dossier, session.raison());
    case ErreurImap::ReponseMalformee:
        return messages::ReponseNonConforme(compte.hote);
    case ErreurImap::ReponseDemesuree:
        return messages::ReponseDemesuree(compte.hote);
    case ErreurImap::Refus:
        return messages::RefusDuServeur(compte.hote, session.raison());
    }
    return {};
}

class Telechargement {
public:
    Telechargement(SessionImap& session, CopieLocale& copie, const std::string& hote, std::vector<std::string>& lignes,
        const Progression& progression, const OptionsServeur& options)
        : session_(session), copie_(copie), hote_(hote), lignes_(lignes), progression_(progression),
          octets_(options.octets)
    {
    }

    // Downloads what the copy lacks; false when the download stopped short.
    bool execute(const std::string& nomServeur)
    {
        EtatCopie etat = copie_.etat();
        EtatDossierImap dossier;
        if (!session_.examine(nomServeur, etat.dernier() + 1, dossier))
            return false;
        if (!copie_.prepare())
            return nonGardee();
        if (etat.uidValidity != dossier.uidValidity) {
            // Other messages under the same UIDs: the folder is fetched anew.
            // The copy kept for that UIDVALIDITY, if any, comes back.
            if (etat.uidValidity != 0
                && !(copie_.metDeCote(etat.uidValidity, dossier.uidValidity, lignes_) && copie_.prepare()))
                return nonGardee();
            etat = copie_.etat();
            if (etat.uidValidity != dossier.uidValidity)
                etat = {dossier.uidValidity, {}};
            if (!copie_.enregistre(etat))
                return nonGardee();
            dossier = {};
            if (!session_.examine(nomServeur, etat.dernier() + 1, dossier))
                return false;
            // A server that renumbers the folder at each opening would have
            // it downloaded whole at every collection.
            // An empty copy keeps no UIDVALIDITY: the next collection sets
            // nothing aside for it.
            if (dossier.uidValidity != etat.uidValidity) {
                lignes_.push_back(messages::UidValidityInstable(hote_));
                partiel_ = true;
                return !etat.uids.empty() || copie_.enregistre({}) ? false : nonGardee();
            }
        }
        nouveaux_ = aTelecharger(dossier, etat.dernier());
        for (const std::uint32_t uid : nouveaux_)
            octetsTotal_ += tailles_[uid];
        const auto lots = Lots(nouveaux_);
        // The next batch is asked for before this one is read: the server
        // never waits for the program to write a batch.
        std::deque<std::string> demandes;
        for (std::size_t i = 0; i < std::min(LotsEnVol, lots.size()); ++i)
            demandes.push_back(session_.demande(lots[i]));
        for (std::size_t i = 0; i < lots.size(); ++i) {
            const bool consigne = i + 1 == lots.size() || (i + 1) % LotsParSynchronisation == 0;
            const bool complet = telechargeLot(demandes.front(), lots[i], etat, consigne);
            demandes.pop_front();
            if (!complet)
                return false;
            if (i + LotsEnVol < lots.size())
                demandes.push_back(session_.demande(lots[i + LotsEnVol]));
        }
        return true;
    }

    // Stopped by the user, while a message was awaited or as one arrived:
    // the messages that arrived whole are kept, and said.
    void noteInterruption()
    {
        annule_ = true;
        lignes_.push_back(messages::TelechargementInterrompu(gardes_.size(), nouveaux_.size()));
    }

    bool partiel() const { return partiel_ || annule_; }

private:
    // The new messages in UID order; those too large stay on the server.
    std::vector<std::uint32_t> aTelecharger(const EtatDossierImap& dossier, std::uint32_t dernier)
    {
        std::vector<std::uint32_t> uids;
        for (const auto& [uid, taille] : dossier.messages) {
            if (uid <= dernier)
                continue;
            if (taille > TailleMaxMessageImap) {
                lignes_.push_back(messages::MessageTropGrand(uid, taille, TailleMaxMessageImap));
                partiel_ = true;
                continue;
            }
            uids.push_back(uid);
            tailles_[uid] = taille;
        }
        return uids;
    }

    static std::vector<std::vector<std::uint32_t>> Lots(const std::vector<std::uint32_t>& uids)
    {
        std::vector<std::vector<std::uint32_t>> lots;
        for (std::size_t debut = 0; debut < uids.size(); debut += MessagesParLot)
            lots.emplace_back(uids.begin() + static_cast<std::ptrdiff_t>(debut),
                uids.begin() + static_cast<std::ptrdiff_t>(std::min(uids.size(), debut + MessagesParLot)));
        return lots;
    }

    // The server may answer batches in flight together: a message is kept
    // whichever answer brings it. `consigne`: whether the state is written
    // after this batch, as it is after any batch that ends short.
    bool telechargeLot(
        const std::string& demande, const std::vector<std::uint32_t>& lot, EtatCopie& etat, bool consigne)
    {
        const bool recu = session_.recoit(demande, [&](std::uint32_t uid, const std::string& octets) {
            if (copie_.garde(uid, octets)) {
                gardes_.insert(uid);
                octetsGardes_ += octets.size();
            } else {
                nonGardes_.insert(uid);
                lignes_.push_back(messages::MessageNonGarde(uid, copie_.dossier()));
            }
            // Told as each message arrives, the user may stop between two.
            if (octets_)
                octets_(octetsGardes_, std::max(octetsGardes_, octetsTotal_));
            return !progression_ || progression_(gardes_.size(), nouveaux_.size());
        });
        // The state names messages already on the disk, and none past one
        // missing: that one is asked for again next time.
        while (suivant_ < nouveaux_.size() && gardes_.contains(nouveaux_[suivant_]))
            etat.uids.push_back(nouveaux_[suivant_++]);
        const auto absents = std::count_if(lot.begin(), lot.end(),
            [&](std::uint32_t uid) { return !gardes_.contains(uid) && !nonGardes_.contains(uid); });
        if (recu && absents > 0)
            lignes_.push_back(messages::MessagesNonEnvoyes(hote_, static_cast<std::size_t>(absents)));
        if (absents > 0 || !nonGardes_.empty())
            partiel_ = true;
        const bool complet = recu && absents == 0 && nonGardes_.empty();
        if ((consigne || !complet) && !consigneEtat(etat))
            return false;
        return complet;
    }

    // The messages kept so far are made lasting, then recorded.
    bool consigneEtat(const EtatCopie& etat)
    {
        if (!esd::SynchroniseDisque(copie_.dossier()) || !copie_.enregistre(etat))
            return nonGardee();
        return true;
    }

    bool nonGardee()
    {
        lignes_.push_back(messages::CopieLocaleImpossible(copie_.dossier()));
        partiel_ = true;
        return false;
    }

    SessionImap& session_;
    CopieLocale& copie_;
    const std::string& hote_;
    std::vector<std::string>& lignes_;
    const Progression& progression_;
    const std::function<void(std::uint64_t, std::uint64_t)>& octets_;
    std::vector<std::uint32_t> nouveaux_;
    std::unordered_map<std::uint32_t, std::uint64_t> tailles_;
    std::uint64_t octetsTotal_ = 0;
    std::uint64_t octetsGardes_ = 0;
    // Where the messages recorded in the state end among the new ones.
    std::size_t suivant_ = 0;
    std::unordered_set<std::uint32_t> gardes_;
    std::unordered_set<std::uint32_t> nonGardes_;
    bool partiel_ = false;
    bool annule_ = false;
};

// The data folder, and the folder's copy held by this run alone: another
// run waits for it, that would otherwise read it half-written.
struct CopieTenue {
    explicit CopieTenue(const CompteImap& compte, const OptionsServeur& options)
        : dossierDonnees(options.dossierDonnees.empty() ? DossierDonneesImap() : options.dossierDonnees),
          copie(dossierDonnees, compte), prete(!dossierDonnees.empty() && copie.prepare()), verrou(copie.place())
    {
    }

    std::string dossierDonnees;
    CopieLocale copie;
    bool prete;
    esd::VerrouDossier verrou;
};

CopieDuCompte Telecharge(const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options,
    const Progression& progression, CopieTenue& tenue)
{
    CopieDuCompte resultat;
    resultat.dossierDonnees = tenue.dossierDonnees;
    if (resultat.dossierDonnees.empty())
        return {IssueCollecte::Impossible, false, {messages::SansDossierDeDonnees()}, {}};
    if (!tenue.prete)
        return {IssueCollecte::Impossible, false, {messages::CopieLocaleImpossible(tenue.copie.dossier())}, {}};
    CopieLocale& copie = tenue.copie;

    SessionImap session;
    if (Ouvre(session, compte, motDePasse, options) != esd::EtatConnexion::Ouverte)
        return {IssueCollecte::Impossible, false, {ErreurDeSession(session, compte, options)}, {}};
    const std::string nomServeur = session.nomServeur(compte.dossier);
    if (nomServeur.empty() && session.erreur() == ErreurImap::Aucune)
        return {IssueCollecte::Impossible, false, {messages::DossierServeurAbsent(compte.dossier)}, {}};

    Telechargement telecharge(session, copie, compte.hote, resultat.lignes, progression, options);
    const std::size_t avant = copie.etat().uids.size();
    const bool complet = !nomServeur.empty() && telecharge.execute(nomServeur);
    // Stopped by the user, as a message arrived or while the server was awaited.
    resultat.annulee = session.etatConnexion() == esd::EtatConnexion::Interrompue;
    const bool rienAuDisque = copie.etat().uids.size() == avant && avant == 0;
    if (resultat.annulee && !rienAuDisque) {
        telecharge.noteInterruption();
    } else if (!complet && session.erreur() != ErreurImap::Aucune) {
        resultat.lignes.push_back(ErreurDeSession(session, compte, options));
        // Nothing downloaded before the failure and nothing earlier to read.
        if (rienAuDisque) {
            resultat.issue = IssueCollecte::Impossible;
            return resultat;
        }
    }
    session.termine();
    if (!complet || telecharge.partiel())
        resultat.issue = IssueCollecte::Partielle;
    return resultat;
}

}  // namespace

CopieDuCompte TelechargeDossier(const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options,
    const Progression& progression)
{
    CopieTenue tenue(compte, options);
    return Telecharge(compte, motDePasse, options, progression, tenue);
}

ResultatCollecteServeur CollecteServeur(const CompteImap& compte, const std::string& motDePasse,
    const std::string& dossierCorrigible, const OptionsServeur& options, const Progression& telechargement,
    const Progression& collecte)
{
    ResultatCollecteServeur resultat{IssueCollecte::Impossible,
        {messages::DebutCollecteServeur(compte.dossier, CleDuCompte(compte), dossierCorrigible)}, {}};
    if (dossierCorrigible.empty()) {
        resultat.lignes.push_back(messages::DossierCorrigibleVide());
        return resultat;
    }
    CopieTenue tenue(compte, options);
    CopieDuCompte copie = Telecharge(compte, motDePasse, options, telechargement, tenue);
    resultat.issue = copie.issue;
    for (std::string& ligne : copie.lignes)
        resultat.lignes.push_back(std::move(ligne));
    // Stopped by the user, the messages that arrived whole are filed all the same.
    if (resultat.issue == IssueCollecte::Impossible)
        return resultat;
    // After "Annuler", what arrived is filed without asking again.
    ResultatCollecte rangement = Collecte(SourceCopieLocale(CopieLocale(copie.dossierDonnees, compte), compte.dossier),
        dossierCorrigible, copie.annulee ? Progression() : collecte);
    for (std::string& ligne : rangement.lignes)
        resultat.lignes.push_back(std::move(ligne));
    resultat.dossiersReponses = std::move(rangement.dossiersReponses);
    if (rangement.comptes.impossible)
        resultat.issue = IssueCollecte::Impossible;
    else if (rangement.comptes.echecs() > 0)
        resultat.issue = IssueCollecte::Partielle;
    return resultat;
}

DossiersDuCompte ListeDossiersDuCompte(
    const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options)
{
    SessionImap session;
    DossiersDuCompte liste;
    if (Ouvre(session, compte, motDePasse, options) == esd::EtatConnexion::Ouverte)
        for (DossierImap& dossier : session.dossiers())
            liste.noms.push_back(std::move(dossier.nom));
    // As a mail program shows them: the inbox first, then by name, each
    // sub-folder after its parent; servers list them in any order.
    TrieNoms(liste.noms);
    std::stable_partition(
        liste.noms.begin(), liste.noms.end(), [](const std::string& nom) { return esd::EgalSansCasse(nom, "INBOX"); });
    liste.erreur = ErreurDeSession(session, compte, options);
    session.termine();
    return liste;
}

}  // namespace workflow
