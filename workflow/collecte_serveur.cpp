// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/collecte_serveur.h"

#include <algorithm>

#include "esd/synchronisation.h"
#include "workflow/collecte.h"
#include "workflow/copie_locale.h"
#include "workflow/messages_serveur.h"
#include "workflow/session_imap.h"

namespace workflow {

namespace {

// Enough to keep the connection busy, few enough for the progress to move.
constexpr std::size_t MessagesParLot = 250;

esd::ParametresConnexion Parametres(
    const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options)
{
    return {
        compte.hote, compte.port, compte.tlsImplicite, compte.utilisateur, motDePasse, options.autorite, options.delai};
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
    case ErreurImap::Refus:
        return messages::RefusDuServeur(compte.hote, session.raison());
    }
    return {};
}

class Telechargement {
public:
    Telechargement(SessionImap& session, CopieLocale& copie, std::vector<std::string>& lignes)
        : session_(session), copie_(copie), lignes_(lignes)
    {
    }

    // Downloads what the copy lacks; false when the download stopped short.
    bool execute(const std::string& nomServeur, const Progression& progression)
    {
        EtatCopie etat = copie_.etat();
        EtatDossierImap dossier;
        if (!session_.examine(nomServeur, etat.dernier() + 1, dossier))
            return false;
        if (!copie_.prepare())
            return nonGardee();
        if (etat.uidValidity != dossier.uidValidity) {
            // Other messages under the same UIDs: the folder is fetched anew.
            if (etat.uidValidity != 0 && !(copie_.metDeCote(etat.uidValidity) && copie_.prepare()))
                return nonGardee();
            etat = {dossier.uidValidity, {}};
            if (!copie_.enregistre(etat))
                return nonGardee();
            dossier = {};
            if (!session_.examine(nomServeur, 1, dossier))
                return false;
        }
        const std::vector<std::uint32_t> nouveaux = aTelecharger(dossier, etat.dernier());
        dejaLa_ = etat.uids.size();
        for (std::size_t debut = 0; debut < nouveaux.size(); debut += MessagesParLot) {
            const std::vector<std::uint32_t> lot(nouveaux.begin() + static_cast<std::ptrdiff_t>(debut),
                nouveaux.begin() + static_cast<std::ptrdiff_t>(std::min(nouveaux.size(), debut + MessagesParLot)));
            const bool complet = telechargeLot(lot, etat);
            if (!complet)
                return false;
            if (progression && !progression(etat.uids.size() - dejaLa_, nouveaux.size())) {
                lignes_.push_back(messages::TelechargementInterrompu(etat.uids.size() - dejaLa_, nouveaux.size()));
                annule_ = true;
                return true;
            }
        }
        return true;
    }

    bool partiel() const { return partiel_ || annule_; }
    bool annule() const { return annule_; }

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
        }
        return uids;
    }

    bool telechargeLot(const std::vector<std::uint32_t>& lot, EtatCopie& etat)
    {
        std::vector<std::uint32_t> gardes;
        const bool recu = session_.telecharge(lot, [&](std::uint32_t uid, const std::string& octets) {
            if (copie_.garde(uid, octets))
                gardes.push_back(uid);
            else
                lignes_.push_back(messages::MessageNonGarde(uid, copie_.dossier()));
        });
        // A message the server did not send, or that could not be written,
        // is asked for again next time: the state keeps no UID past it.
        std::sort(gardes.begin(), gardes.end());
        std::size_t suite = 0;
        while (suite < gardes.size() && suite < lot.size() && gardes[suite] == lot[suite])
            ++suite;
        if (suite < lot.size())
            partiel_ = true;
        etat.uids.insert(etat.uids.end(), lot.begin(), lot.begin() + static_cast<std::ptrdiff_t>(suite));
        // The state names only messages already on the disk.
        if (!esd::SynchroniseDisque(copie_.dossier()) || !copie_.enregistre(etat))
            return nonGardee();
        return recu && suite == lot.size();
    }

    bool nonGardee()
    {
        lignes_.push_back(messages::CopieLocaleImpossible(copie_.dossier()));
        partiel_ = true;
        return false;
    }

    SessionImap& session_;
    CopieLocale& copie_;
    std::vector<std::string>& lignes_;
    std::size_t dejaLa_ = 0;
    bool partiel_ = false;
    bool annule_ = false;
};

ResultatCollecteServeur Impossible(std::string ligne)
{
    return {IssueCollecte::Impossible, {std::move(ligne)}};
}

}  // namespace

ResultatCollecteServeur CollecteServeur(const CompteImap& compte, const std::string& motDePasse,
    const std::string& dossierCorrigible, const OptionsServeur& options, const Progression& telechargement,
    const Progression& collecte)
{
    if (dossierCorrigible.empty())
        return {IssueCollecte::Impossible, Collecte({}, dossierCorrigible)};
    const std::string donnees = options.dossierDonnees.empty() ? DossierDonneesImap() : options.dossierDonnees;
    if (donnees.empty())
        return Impossible(messages::SansDossierDeDonnees());
    CopieLocale copie(donnees, compte);

    SessionImap session;
    if (session.ouvre(Parametres(compte, motDePasse, options)) != esd::EtatConnexion::Ouverte)
        return Impossible(ErreurDeSession(session, compte, options));
    const std::string nomServeur = session.nomServeur(compte.dossier);
    if (nomServeur.empty() && session.erreur() == ErreurImap::Aucune)
        return Impossible(messages::DossierServeurAbsent(compte.dossier));

    ResultatCollecteServeur resultat;
    Telechargement telecharge(session, copie, resultat.lignes);
    const std::size_t avant = copie.etat().uids.size();
    const bool complet = !nomServeur.empty() && telecharge.execute(nomServeur, telechargement);
    if (!complet && session.erreur() != ErreurImap::Aucune) {
        resultat.lignes.push_back(ErreurDeSession(session, compte, options));
        // Nothing downloaded before the failure and nothing earlier to collect.
        if (copie.etat().uids.size() == avant && avant == 0)
            return {IssueCollecte::Impossible, std::move(resultat.lignes)};
    }
    session.termine();
    if (!complet || telecharge.partiel())
        resultat.issue = IssueCollecte::Partielle;
    // Stopped by the user: the messages downloaded are filed next time.
    if (telecharge.annule())
        return resultat;
    for (std::string& ligne : Collecte(copie.dossier(), dossierCorrigible, collecte))
        resultat.lignes.push_back(std::move(ligne));
    return resultat;
}

DossiersDuCompte ListeDossiersDuCompte(
    const CompteImap& compte, const std::string& motDePasse, const OptionsServeur& options)
{
    SessionImap session;
    DossiersDuCompte liste;
    if (session.ouvre(Parametres(compte, motDePasse, options)) == esd::EtatConnexion::Ouverte)
        for (DossierImap& dossier : session.dossiers())
            liste.noms.push_back(std::move(dossier.nom));
    liste.erreur = ErreurDeSession(session, compte, options);
    session.termine();
    return liste;
}

}  // namespace workflow
