// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/envoi.h"

#include <algorithm>
#include <thread>
#include <unordered_set>

#include "esd/chemins.h"
#include "esd/envoi_smtp.h"
#include "esd/fichier.h"
#include "esd/journal.h"
#include "esd/nettoyage.h"
#include "workflow/messages_envoi.h"
#include "workflow/messages_serveur.h"
#include "workflow/session_imap.h"

namespace workflow {

namespace {

// How many times in one run a message refused for now is tried again, and
// how long is waited before each new round.
constexpr int ReprisesMax = 2;
// With two retries, a run spends at most 40 seconds in these waits, on top of the interval between
// messages.
constexpr std::chrono::milliseconds AttenteReprise{20000};
constexpr std::time_t UnJour = 24 * 3600;

// The names may be fewer than the addresses; a person without one gets an empty name.
std::string NomDe(const ListeInterroges& liste, std::size_t i)
{
    return i < liste.noms.size() ? liste.noms[i] : std::string();
}

// Nothing when the file cannot be read; Repartis then treats everyone as not yet written to.
std::optional<EtatJournal> JournalLu(const std::string& chemin)
{
    const auto contenu = esd::LisFichier(chemin);
    if (!contenu)
        return std::nullopt;
    return LisJournal(*contenu);
}

// The people of `liste` that `etat` has not done yet, the others counted.
void Repartis(PlanEnvoi& plan, const ListeInterroges& liste, const std::optional<EtatJournal>& etat)
{
    for (std::size_t i = 0; i < liste.adresses.size(); ++i) {
        const std::string& adresse = liste.adresses[i];
        // The address is checked before the journal, so an unusable one is set aside whatever was
        // recorded for it.
        if (!EstAdresseEnvoyable(adresse)) {
            plan.ecartes.push_back(messages::AdresseEcartee(adresse));
            continue;
        }
        // Sent, uncertain and refused people are kept out of aEnvoyer. Any other state, such as
        // planned, begun or put off, falls to the last branch and is planned again, so an
        // interrupted run can be taken up.
        const EnvoiPersonne* fait = etat ? etat->trouve(adresse) : nullptr;
        if (fait && fait->etat == EtatEnvoi::Envoye)
            ++plan.dejaEnvoyes;
        else if (fait && fait->etat == EtatEnvoi::Incertain)
            plan.incertains.push_back(messages::EnvoiIncertain(adresse));
        else if (fait && fait->etat == EtatEnvoi::Refuse)
            plan.ecartes.push_back(messages::RefuseAvant(adresse, fait->raison));
        else
            plan.aEnvoyer.push_back({adresse, NomDe(liste, i)});
    }
}

// On false, plan.impossible holds the reason, which Envoie later gives back as its own; only the
// first defect found is told.
bool LitLeQuestionnaire(PlanEnvoi& plan)
{
    const auto questionnaire = QuestionnaireEnregistre(plan.dossier);
    if (!questionnaire) {
        plan.impossible = messages::SansQuestionnaireRedige(plan.dossier);
        return false;
    }
    plan.questionnaire = *questionnaire;
    const auto defauts = DefautsDuQuestionnaire(plan.questionnaire);
    if (!defauts.empty()) {
        plan.impossible = defauts.front();
        return false;
    }
    return true;
}

// Sleeps in short slices, as long as `continuer` says so.
void Patiente(std::chrono::milliseconds duree, const std::function<bool()>& continuer)
{
    // The steady clock keeps the wait right when the system's time is changed meanwhile.
    const auto fin = std::chrono::steady_clock::now() + duree;
    while (std::chrono::steady_clock::now() < fin) {
        if (continuer && !continuer())
            return;
        // The last slice is cut to what remains: 250 ms is slept as about 100, 100 and 50. Should
        // the end pass between the test and this subtraction, the negative duration makes
        // sleep_for return at once.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(100), fin - std::chrono::steady_clock::now()));
    }
}

// Picks the last line that starts with the reply code, or failing that the last line of all. With
// code 550 and the lines "250 ok" and "550 unknown user", the second is returned; without any
// line, the result is empty.
std::string MotsDuServeur(const esd::ResultatSmtp& resultat)
{
    std::string mots;
    for (const std::string& ligne : resultat.lignesServeur) {
        if (ligne.size() >= 3 && ligne.substr(0, 3) == std::to_string(resultat.code))
            mots = ligne;
    }
    return mots.empty() && !resultat.lignesServeur.empty() ? resultat.lignesServeur.back() : mots;
}

// A connection that cannot be made, or whose login is refused: no other
// message would go either.
bool EmpecheTout(esd::EtatConnexion etat)
{
    // A state not listed, such as Coupee, puts off only the message at hand, and the run goes on
    // to the next. Interrompue is listed because it ends the run too, though Envoie words it as a
    // stop and not as a connection error.
    switch (etat) {
    case esd::EtatConnexion::HoteInconnu:
    case esd::EtatConnexion::Injoignable:
    case esd::EtatConnexion::Refusee:
    case esd::EtatConnexion::CertificatNonReconnu:
    case esd::EtatConnexion::CertificatAutreNom:
    case esd::EtatConnexion::AutoriteIllisible:
    case esd::EtatConnexion::ChiffrementImpossible:
    case esd::EtatConnexion::IdentifiantsRefuses:
    case esd::EtatConnexion::Interrompue:
        return true;
    default:
        return false;
    }
}

esd::ParametresSmtp ParametresDuCompte(const CompteEnvoi& compte, const std::function<bool()>& continuer)
{
    esd::ParametresSmtp parametres;
    parametres.hote = HoteSmtp(compte.compte);
    parametres.port = compte.compte.smtp.port;
    parametres.tlsImplicite = compte.compte.smtp.tlsImplicite;
    parametres.utilisateur = compte.compte.utilisateur;
    parametres.motDePasse = compte.motDePasse;
    parametres.jeton = compte.jeton;
    parametres.autorite = compte.autorite;
    parametres.delai = compte.delai;
    parametres.continuer = continuer;
    return parametres;
}

// The Message-ID of the questionnaire each person received, by address.
std::unordered_map<std::string, std::string> QuestionnairesRecus(const std::string& dossier)
{
    // Keys go through CleDAdresse here and in MessagePour, so both sides must keep using it.
    // Without a readable journal the map is empty, and reminders then go out without suiteDe.
    std::unordered_map<std::string, std::string> recus;
    if (const auto etat = JournalLu(esd::JoinsChemin(dossier, std::string(JournalQuestionnaire)))) {
        for (const EnvoiPersonne& personne : etat->personnes())
            recus.emplace(CleDAdresse(personne.adresse), personne.messageId);
    }
    return recus;
}

// Shared by the real sending, the preview and the test message. The last two pass an empty
// `recus`, so their reminders never refer to an earlier message.
MessageAEcrire MessagePour(const PlanEnvoi& plan, const CompteEnvoi& compte, const EnvoiPersonne& personne,
    const std::unordered_map<std::string, std::string>& recus)
{
    MessageAEcrire message;
    message.expediteur = compte.expediteur;
    message.destinataire = {personne.adresse, personne.nom};
    message.objet = ObjetDuPlan(plan);
    message.messageId = personne.messageId;
    message.date = std::time(nullptr);
    if (plan.genre == GenreEnvoi::Rappel) {
        message.avant = plan.texteRappel;
        if (const auto recu = recus.find(CleDAdresse(personne.adresse)); recu != recus.end())
            message.suiteDe = recu->second;
    }
    return message;
}

// A copy of each message sent in the account's folder of sent messages, in
// one IMAP session; a failure says why, in one line.
std::vector<std::string> CopieDansLesEnvoyes(const CompteEnvoi& compte, const std::vector<std::string>& messages)
{
    // Nothing to do when no message went, when no folder was named, or when the server files the
    // copy itself, which would otherwise be there twice.
    if (messages.empty() || compte.dossierEnvoyes.empty() || compte.regles.copieParLeServeur)
        return {};
    SessionImap session;
    const esd::ParametresConnexion parametres{compte.compte.hote, compte.compte.port, compte.compte.tlsImplicite,
        compte.compte.utilisateur, compte.motDePasse, compte.autorite, compte.delai, {}, compte.jeton, {}};
    std::string nomServeur;
    if (session.ouvre(parametres) == esd::EtatConnexion::Ouverte)
        nomServeur = session.nomServeur(compte.dossierEnvoyes);
    // An empty nomServeur stands for both a connection that failed and a folder that was not
    // found; either way no copy is tried.
    bool copie = !nomServeur.empty();
    // Stops at the first copy that fails, so the single line returned may stand for several
    // messages not copied.
    for (std::size_t i = 0; copie && i < messages.size(); ++i)
        copie = session.ajoute(nomServeur, messages[i]);
    session.termine();
    if (copie)
        return {};
    // A connection failure is worded from its state, host and port; for other errors the session's
    // own reason is used.
    const std::string raison = session.erreur() == ErreurImap::Connexion
        ? messages::ErreurConnexion(session.etatConnexion(), compte.compte.hote, compte.compte.port, session.raison(),
            std::chrono::duration_cast<std::chrono::seconds>(compte.delai))
        : session.raison();
    return {messages::CopieNonEnregistree(compte.dossierEnvoyes, raison)};
}

}  // namespace

bool EstAdresseEnvoyable(std::string_view adresse)
{
    const std::size_t arobase = adresse.find('@');
    if (arobase == std::string_view::npos || arobase == 0 || adresse.find('@', arobase + 1) != std::string_view::npos
        || adresse.size() > 254)
        return false;
    // Only bytes 33 to 126 pass, so spaces, line breaks and accented letters are refused, as are
    // the signs that delimit or quote addresses in mail headers.
    const bool caracteres = std::all_of(adresse.begin(), adresse.end(), [](char c) {
        const auto octet = static_cast<unsigned char>(c);
        return octet > 32 && octet < 127 && c != '<' && c != '>' && c != '(' && c != ')' && c != ',' && c != ';'
            && c != '"' && c != '\\' && c != '[' && c != ']';
    });
    const std::string_view domaine = adresse.substr(arobase + 1);
    return caracteres && domaine.find('.') != std::string_view::npos && !domaine.starts_with('.')
        && !domaine.ends_with('.') && domaine.find("..") == std::string_view::npos && !adresse.starts_with('.')
        && adresse.substr(0, arobase).find("..") == std::string_view::npos;
}

// Only reads: the journal is created or extended later, by Envoie. A plan that cannot be carried
// out comes back with `impossible` filled and nobody in aEnvoyer.
PlanEnvoi PlanifieQuestionnaire(const std::string& dossier, const ListeInterroges& liste)
{
    PlanEnvoi plan;
    plan.dossier = dossier;
    plan.journal = esd::JoinsChemin(dossier, std::string(JournalQuestionnaire));
    if (!LitLeQuestionnaire(plan))
        return plan;
    if (liste.adresses.empty()) {
        plan.impossible = messages::SansPersonne;
        return plan;
    }
    Repartis(plan, liste, JournalLu(plan.journal));
    return plan;
}

PlanEnvoi PlanifieRappel(const std::string& dossier, const ListeInterroges& sansReponse, const std::string& texte)
{
    PlanEnvoi plan;
    plan.genre = GenreEnvoi::Rappel;
    plan.dossier = dossier;
    plan.texteRappel = texte;
    if (!LitLeQuestionnaire(plan))
        return plan;
    // A reminder cut short is taken up; once done, the next is a new one.
    std::size_t numero = 0;
    // Reminder journals are numbered from 1 without gaps; the count stops at the first missing
    // one.
    while (esd::FichierExiste(esd::JoinsChemin(dossier, JournalRappel(numero + 1))))
        ++numero;
    std::optional<EtatJournal> dernier;
    if (numero > 0)
        dernier = JournalLu(esd::JoinsChemin(dossier, JournalRappel(numero)));
    // With journals 1 and 2 present, 2 is taken up again while it has people left; otherwise the
    // plan moves to 3. An unreadable last journal also leads to a new number. The reset matters:
    // the people done in the finished reminder must not be left out of the new one.
    if (!dernier || dernier->restants() == 0) {
        ++numero;
        dernier.reset();
    }
    plan.journal = esd::JoinsChemin(dossier, JournalRappel(numero));
    if (sansReponse.adresses.empty()) {
        plan.impossible = messages::TousOntRepondu;
        return plan;
    }
    Repartis(plan, sansReponse, dernier);
    return plan;
}

std::string ObjetDuPlan(const PlanEnvoi& plan)
{
    const std::string objet(esd::OteBlancsUnicode(plan.questionnaire.objet));
    return plan.genre == GenreEnvoi::Rappel ? messages::ObjetRappel(objet) : objet;
}

std::string ApercuDuPlan(const PlanEnvoi& plan, const CompteEnvoi& compte)
{
    // Shows the message of the first person still to be written to; when nobody is left, the name
    // and address stay empty.
    EnvoiPersonne personne;
    if (!plan.aEnvoyer.empty()) {
        personne.adresse = plan.aEnvoyer.front().adresse;
        personne.nom = plan.aEnvoyer.front().nom;
    }
    // Made for the preview alone and not recorded; Envoie gives each person her own.
    personne.messageId = NouveauMessageId(compte.expediteur.adresse);
    const MessageAEcrire message = MessagePour(plan, compte, personne, {});
    return "À : " + (personne.nom.empty() ? personne.adresse : personne.nom + " <" + personne.adresse + ">")
        + "\nObjet : " + message.objet + "\n\n" + CorpsDuQuestionnaire(plan.questionnaire, personne.nom, message.avant);
}

// Carries out a plan in three steps: takes the journal and settles who is left, sends in rounds
// while recording each state, then copies what went into the sent folder. bilan.arret doubles as
// the stop signal: once it is filled, nothing more is sent and the people left are counted in
// restants.
BilanEnvoi Envoie(const PlanEnvoi& plan, const CompteEnvoi& compte, const SuiviEnvoi& suivi)
{
    BilanEnvoi bilan;
    if (!plan.impossible.empty()) {
        bilan.arret = plan.impossible;
        return bilan;
    }
    esd::Journal journal;
    // The journal is taken before anything is read or sent, so a run that finds it already held
    // ends here without touching it.
    switch (journal.ouvre(plan.journal)) {
    case esd::Journal::Ouverture::Ouvert:
        break;
    case esd::Journal::Ouverture::DejaPris:
        bilan.arret = messages::EnvoiDejaEnCours;
        return bilan;
    case esd::Journal::Ouverture::Impossible:
        bilan.arret = messages::JournalImpossible(plan.journal);
        return bilan;
    }
    // A failed write fills bilan.arret, which ends the sending: without its journal, a later run
    // could not tell who has been written to.
    const auto ecris = [&](const std::string& ligne) {
        if (journal.ajoute(ligne))
            return true;
        bilan.arret = messages::JournalImpossible(plan.journal);
        return false;
    };
    // The journal as it stands now, not as it stood when the plan was made:
    // another run may have gone on in between.
    EtatJournal etat = LisJournal(journal.contenu());
    std::vector<std::string> aFaire;
    // Each person once, however often the plan names her.
    std::unordered_set<std::string> prises;
    for (const Correspondant& correspondant : plan.aEnvoyer) {
        const EnvoiPersonne* fait = etat.trouve(correspondant.adresse);
        // The set is needed besides the journal's state: a person added below is found again as
        // still to do, so a second mention of her address would pass the first test.
        if ((fait && !fait->reste()) || !prises.insert(CleDAdresse(correspondant.adresse)).second)
            continue;
        // The Message-ID is written down before any sending, so that later attempts, in this run
        // or another, reuse it. Someone already in the journal keeps the one recorded there.
        if (!fait) {
            EnvoiPersonne nouvelle{correspondant.adresse, correspondant.nom,
                NouveauMessageId(compte.expediteur.adresse), EtatEnvoi::Prevu, 0, {}, 0};
            if (!ecris(LignePrevu(nouvelle)))
                return bilan;
            etat.ajoute(std::move(nouvelle));
        }
        aFaire.push_back(correspondant.adresse);
    }
    bilan.total = aFaire.size();
    const auto recus = QuestionnairesRecus(plan.dossier);
    const auto continuer = [&]() { return !suivi.continuer || suivi.continuer(); };
    const auto attends = [&](std::chrono::milliseconds duree) {
        if (suivi.attente)
            suivi.attente(duree);
        else
            Patiente(duree, suivi.continuer);
    };
    esd::EnvoiSmtp smtp(ParametresDuCompte(compte, suivi.continuer));
    // At 30 messages a minute the interval is 2000 ms. A rate of 0 is taken as 1, which avoids a
    // division by zero and gives 60000 ms.
    const std::chrono::milliseconds intervalle(60000 / std::max(1u, compte.regles.parMinute));
    // The day's limit counts what every reference of the working folder sent
    // in the last 24 hours.
    std::string reference = plan.dossier;
    // Trailing slashes go first, so that the parent is taken of "travail/enquete" and not of
    // "travail/enquete/". A lone "/" is kept.
    while (reference.size() > 1 && reference.back() == '/')
        reference.pop_back();
    const std::string travail = esd::DossierDuChemin(reference);
    // Counted once, before the sending; what this run sends is added at each check of the limit.
    std::size_t envoyesAvant = 0;
    for (const std::string& autre : esd::SousDossiersDuDossier(travail))
        envoyesAvant += EnvoyesDepuis(esd::JoinsChemin(travail, autre), std::time(nullptr) - UnJour);
    std::size_t faits = 0;
    bool premier = true;
    std::vector<std::string> envoyes;
    // Round 0 is the first pass, so a message is tried in at most three rounds. The loop ends
    // early when nobody is left or a reason to stop is known.
    for (int tour = 0; tour <= ReprisesMax && !aFaire.empty() && bilan.arret.empty(); ++tour) {
        if (tour > 0)
            attends(AttenteReprise);
        std::vector<std::string> ajournes;
        for (const std::string& adresse : aFaire) {
            // The rest of the list is still walked through after a stop, so that those people land
            // in `ajournes` and are counted as remaining.
            if (!bilan.arret.empty()) {
                ajournes.push_back(adresse);
                continue;
            }
            if (!continuer()) {
                bilan.arret = messages::EnvoiArrete;
                ajournes.push_back(adresse);
                continue;
            }
            const std::time_t maintenant = std::time(nullptr);
            // Uncertain messages count as sent, since they may have arrived. With 90 sent before,
            // 8 sent now and 2 uncertain, a limit of 100 stops the run here.
            if (envoyesAvant + bilan.envoyes + bilan.incertains.size() >= compte.regles.parJour) {
                bilan.arret = messages::LimiteDuJour(compte.regles.parJour);
                ajournes.push_back(adresse);
                continue;
            }
            // Only the very first message of the run goes without a wait; a new round does not
            // reset this.
            if (!premier)
                attends(intervalle);
            premier = false;
            // Never null: each address in aFaire was found in `etat` or added to it above.
            EnvoiPersonne& personne = *etat.trouve(adresse);
            // Recorded before the server is contacted, so an attempt leaves a trace even if the
            // program dies during it.
            if (!ecris(LigneEtat(adresse, EtatEnvoi::Commence, maintenant))) {
                ajournes.push_back(adresse);
                continue;
            }
            const std::string octets
                = MessageDuQuestionnaire(plan.questionnaire, MessagePour(plan, compte, personne, recus));
            // The callback records the message as uncertain, and its result tells whether the
            // journal took the line. A clear answer from the server then adds a further line
            // below.
            const auto envoie = [&]() {
                return smtp.envoie(compte.expediteur.adresse, adresse, octets,
                    [&]() { return ecris(LigneEtat(adresse, EtatEnvoi::Incertain, std::time(nullptr))); });
            };
            esd::ResultatSmtp resultat = envoie();
            // The connection kept from the last message was found closed
            // before this one's end went: a new one is opened at once.
            if (resultat.etat == esd::EtatConnexion::Coupee && !resultat.finEnvoyee && bilan.arret.empty())
                resultat = envoie();
            // At this point only a failed journal write in the callback can have filled
            // bilan.arret; the message is put off without trying to record a result.
            if (!bilan.arret.empty()) {
                ajournes.push_back(adresse);
                continue;
            }
            // Four outcomes: accepted; refused for good by a code of 500 or more on an open
            // connection; unknown, when the end went but the connection was then lost; and put off
            // for the rest, such as a 451 reply. Only the last goes back into `ajournes`.
            if (resultat.accepte()) {
                // If this line cannot be written the run stops, but the message still counts as
                // sent, because it went.
                ecris(LigneEtat(adresse, EtatEnvoi::Envoye, std::time(nullptr)));
                personne.etat = EtatEnvoi::Envoye;
                ++bilan.envoyes;
                envoyes.push_back(octets);
            } else if (resultat.etat == esd::EtatConnexion::Ouverte && resultat.code >= 500) {
                const std::string mots = MotsDuServeur(resultat);
                ecris(LigneEtat(adresse, EtatEnvoi::Refuse, std::time(nullptr), resultat.code, mots));
                bilan.refus.push_back(messages::RefusDefinitif(adresse, mots));
            } else if (resultat.finEnvoyee && resultat.etat != esd::EtatConnexion::Ouverte) {
                // The journal says "fin": this message is never sent again.
                bilan.incertains.push_back(messages::EnvoiIncertain(adresse));
            } else {
                ecris(
                    LigneEtat(adresse, EtatEnvoi::Ajourne, std::time(nullptr), resultat.code, MotsDuServeur(resultat)));
                ajournes.push_back(adresse);
                // When the cause would block the other messages as well, the run stops here
                // instead of failing on each of them in turn.
                if (EmpecheTout(resultat.etat))
                    bilan.arret = resultat.etat == esd::EtatConnexion::Interrompue
                        ? std::string(messages::EnvoiArrete)
                        : messages::ErreurConnexion(resultat.etat, HoteSmtp(compte.compte), compte.compte.smtp.port,
                            MotsDuServeur(resultat), std::chrono::duration_cast<std::chrono::seconds>(compte.delai));
            }
            ++faits;
            // A stop asked for by the progress callback does not replace a reason already
            // recorded.
            if (suivi.progression && !suivi.progression(faits, bilan.total) && bilan.arret.empty())
                bilan.arret = messages::EnvoiArrete;
        }
        // The next round holds only the people put off, in the same order.
        aFaire = std::move(ajournes);
    }
    bilan.restants = aFaire.size();
    // Done even after an early stop, for the messages that did go. A failed copy adds a line to
    // the report and leaves the counts as they are.
    bilan.copies = CopieDansLesEnvoyes(compte, envoyes);
    return bilan;
}

// Sends one message to the sender's own address, without opening the journal: a test marks nobody
// as written to.
BilanEnvoi EnvoieEssai(const PlanEnvoi& plan, const CompteEnvoi& compte)
{
    BilanEnvoi bilan;
    if (!plan.impossible.empty()) {
        bilan.arret = plan.impossible;
        return bilan;
    }
    bilan.total = 1;
    EnvoiPersonne personne;
    personne.adresse = compte.expediteur.adresse;
    // The first recipient's name is used, so the test reads as her message will; the sender's own
    // name serves when nobody is left.
    personne.nom = plan.aEnvoyer.empty() ? compte.expediteur.nom : plan.aEnvoyer.front().nom;
    personne.messageId = NouveauMessageId(compte.expediteur.adresse);
    MessageAEcrire message = MessagePour(plan, compte, personne, {});
    message.objet = messages::ObjetEssai(message.objet);
    esd::EnvoiSmtp smtp(ParametresDuCompte(compte, {}));
    const esd::ResultatSmtp resultat = smtp.envoie(
        compte.expediteur.adresse, compte.expediteur.adresse, MessageDuQuestionnaire(plan.questionnaire, message));
    // Unlike in Envoie, a refusal for now is not tried again: any reply on an open connection that
    // does not accept the message, 451 as well as 550, is reported as a refusal.
    if (resultat.accepte())
        bilan.envoyes = 1;
    else if (resultat.etat == esd::EtatConnexion::Ouverte)
        bilan.refus.push_back(messages::RefusDefinitif(compte.expediteur.adresse, MotsDuServeur(resultat)));
    else
        bilan.arret = messages::ErreurConnexion(resultat.etat, HoteSmtp(compte.compte), compte.compte.smtp.port,
            MotsDuServeur(resultat), std::chrono::duration_cast<std::chrono::seconds>(compte.delai));
    return bilan;
}

}  // namespace workflow
