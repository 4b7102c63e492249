// SPDX-License-Identifier: GPL-3.0-or-later
// Sending through a real Postfix on 127.0.0.1 (serveur-postfix.sh), which
// delivers into a real Dovecot's mailboxes (serveur-dovecot.sh), both
// started before these tests and stopped after them. Each test sends to
// recipients of its own, so the mailboxes of one never show in another.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "esd/envoi_smtp.h"
#include "parsing/message_mime.h"
#include "support/dossier_temporaire.h"
#include "workflow/collecte_serveur.h"
#include "workflow/depouillement.h"
#include "workflow/envoi.h"
#include "workflow/interroges.h"
#include "workflow/journal_envoi.h"
#include "workflow/messages_envoi.h"
#include "workflow/tableau.h"

namespace fs = std::filesystem;

namespace {

struct Serveurs {
    std::string dovecot;
    std::string postfix;
    unsigned smtps = 0;
    unsigned submission = 0;
    unsigned imaps = 0;
};

Serveurs LesServeurs()
{
    Serveurs serveurs;
    const char* postfix = std::getenv("TALVORIN_POSTFIX");
    if (!postfix)
        return serveurs;
    serveurs.postfix = postfix;
    serveurs.dovecot = serveurs.postfix + "-dovecot";
    std::ifstream(serveurs.postfix + "/ports") >> serveurs.smtps >> serveurs.submission;
    unsigned starttls = 0;
    std::ifstream(serveurs.dovecot + "/ports") >> serveurs.imaps >> starttls;
    return serveurs;
}

// The messages delivered to the mailbox of an address's local part.
std::vector<std::string> Recus(const Serveurs& serveurs, const std::string& adresse)
{
    std::vector<std::string> messages;
    const fs::path boite = fs::path(serveurs.dovecot) / "courrier" / adresse.substr(0, adresse.find('@'));
    for (const char* sous : {"new", "cur"}) {
        if (!fs::is_directory(boite / sous))
            continue;
        for (const auto& entree : fs::directory_iterator(boite / sous))
            messages.push_back(test::LitOctets(entree.path().string()));
    }
    return messages;
}

// Postfix delivers a moment after it took the message: waits until every
// address has at least `nombre` messages, or a while has passed.
void AttendsLivraison(const Serveurs& serveurs, const std::vector<std::string>& adresses, std::size_t nombre)
{
    for (int essai = 0; essai < 200; ++essai) {
        bool toutes = true;
        for (const std::string& adresse : adresses)
            toutes = toutes && Recus(serveurs, adresse).size() >= nombre;
        if (toutes)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // And a little more, for a message that should not come at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

std::string Entete(const parsing::MessageMime& message, const std::string& nom)
{
    for (const auto& entete : message.entetes) {
        if (entete.nom == nom)
            return entete.valeur;
    }
    return {};
}

workflow::QuestionnaireRedige Questionnaire(const std::string& reference)
{
    workflow::QuestionnaireRedige questionnaire;
    questionnaire.reference = reference;
    questionnaire.objet = "Sortie à Toulouse, réponse souhaitée";
    questionnaire.introduction
        = "Nous préparons la sortie de printemps. Merci de remplir le questionnaire ci-dessous et de nous le "
          "renvoyer avant le 21 mars, en écrivant chaque réponse entre les deux barres verticales.";
    questionnaire.questions
        = {{"14-17 mai", "écrire le nombre de personnes", {}}, {"Repas végétarien", "", {"oui", "non"}},
            {"Remarques ou propositions, sur une ou plusieurs lignes : déplacements, hébergement, "
             "accessibilité",
                "", {}}};
    questionnaire.conclusion = "Avec nos meilleures salutations.\nLe secrétaire du chœur mixte.";
    return questionnaire;
}

class Envoi : public testing::Test {
protected:
    void SetUp() override
    {
        if (serveurs_.smtps == 0)
            GTEST_SKIP() << "no test servers (TALVORIN_POSTFIX)";
        compte_.compte = {"localhost", serveurs_.imaps, true, "jeanne", "INBOX", {"localhost", serveurs_.smtps, true}};
        compte_.motDePasse = "secret-de-test";
        compte_.expediteur = {"jeanne@exemple.test", "Jeanne Martin"};
        compte_.autorite = serveurs_.dovecot + "/autorite.crt";
        compte_.delai = std::chrono::seconds(20);
        compte_.regles.parMinute = 60000;
        compte_.dossierEnvoyes = "Sent";
        fs::create_directories(reference_);
        ASSERT_EQ(workflow::EnregistreQuestionnaire(reference_, Questionnaire("Toulouse 2027")),
            esd::ResultatEcriture::Ecrit);
    }

    // `nombre` people "PREFIXEn@exemple.test", named "Personne n".
    static workflow::ListeInterroges Liste(const std::string& prefixe, std::size_t nombre)
    {
        workflow::ListeInterroges liste;
        for (std::size_t n = 1; n <= nombre; ++n) {
            liste.adresses.push_back(prefixe + std::to_string(n) + "@exemple.test");
            liste.noms.push_back("Personne " + std::to_string(n));
        }
        return liste;
    }

    workflow::SuiviEnvoi SansAttente() const
    {
        return {{}, {}, [](std::chrono::milliseconds) {}};
    }

    // The recipients the server refuses, read by the server processes that
    // start after it: the idle ones are told to go by a reload.
    void EcritAcces(const std::string& lignes) const
    {
        test::EcritOctets(serveurs_.postfix + "/acces", lignes);
        ASSERT_EQ(
            std::system(("/usr/sbin/postfix -c " + serveurs_.postfix + "/conf reload >/dev/null 2>&1").c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    Serveurs serveurs_ = LesServeurs();
    test::DossierTemporaire temporaire_;
    std::string corrigible_ = temporaire_ / "Corrigible";
    std::string reference_ = corrigible_ + "/Toulouse 2027";
    workflow::CompteEnvoi compte_;
};

// The reply a person writes into the questionnaire she received: her
// answers typed between the markers, the rest quoted as mail programs do.
std::string Reponse(const std::string& recu, const std::string& de, const std::vector<std::string>& reponses)
{
    const parsing::MessageMime message = parsing::LisMessageMime(recu);
    std::string corps = "Voici mes réponses.\r\n\r\nLe 3 janvier, Jeanne Martin a écrit :\r\n";
    std::size_t champ = 0;
    std::string texte = message.textes.at(0).octets;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        std::string ligne = texte.substr(debut, fin - debut);
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        debut = fin + 1;
        const std::size_t marqueur = ligne.find("-|  ");
        if (marqueur != std::string::npos && champ < reponses.size())
            ligne = ligne.substr(0, marqueur) + "-| " + reponses[champ++] + " |-";
        corps += "> " + ligne + "\r\n";
    }
    return "From: " + de + "\r\nTo: jeanne@exemple.test\r\nSubject: Re: " + Entete(message, "Subject")
        + "\r\nIn-Reply-To: <" + message.messageId + ">"
        + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
          "Content-Transfer-Encoding: 8bit\r\n\r\n"
        + corps;
}

TEST_F(Envoi, WholeRoadQuestionnaireRepliesTallyAndReminderToTheOthersOnly)
{
    const workflow::ListeInterroges liste = Liste("route", 50);
    ASSERT_EQ(workflow::EnregistreInterroges(reference_, liste), esd::ResultatEcriture::Ecrit);
    const workflow::PlanEnvoi plan = workflow::PlanifieQuestionnaire(reference_, liste);
    ASSERT_EQ(plan.impossible, "");
    ASSERT_EQ(plan.aEnvoyer.size(), 50u);
    const std::size_t copiesAvant = Recus(serveurs_, "jeanne/Sent@").size();
    const workflow::BilanEnvoi bilan = workflow::Envoie(plan, compte_, SansAttente());
    EXPECT_EQ(bilan.arret, "");
    EXPECT_TRUE(bilan.copies.empty());
    EXPECT_EQ(bilan.envoyes, 50u);
    AttendsLivraison(serveurs_, liste.adresses, 1);
    // And a copy of each in her folder of sent messages.
    EXPECT_EQ(Recus(serveurs_, "jeanne/Sent@").size(), copiesAvant + 50);

    // Each received one message of her own, read back intact.
    const workflow::QuestionnaireRedige questionnaire = Questionnaire("Toulouse 2027");
    std::vector<std::string> recus;
    for (std::size_t n = 0; n < 50; ++n) {
        const auto messages = Recus(serveurs_, liste.adresses[n]);
        ASSERT_EQ(messages.size(), 1u) << liste.adresses[n];
        recus.push_back(messages.front());
        const parsing::MessageMime message = parsing::LisMessageMime(messages.front());
        EXPECT_EQ(Entete(message, "To"), "\"Personne " + std::to_string(n + 1) + "\" <" + liste.adresses[n] + ">");
        EXPECT_EQ(Entete(message, "Subject"), questionnaire.objet);
        const std::string& texte = message.textes.at(0).octets;
        EXPECT_NE(texte.find("Bonjour Personne " + std::to_string(n + 1) + ","), std::string::npos);
        EXPECT_NE(texte.find("-|Toulouse 2027|-"), std::string::npos);
        for (const auto& question : questionnaire.questions)
            EXPECT_NE(std::regex_replace(texte, std::regex("\r?\n"), " ").find(question.libelle), std::string::npos);
        // Every line of the message under 78 characters, none a soft break
        // inside a marker.
        std::size_t debut = 0;
        while (debut < messages.front().size()) {
            const std::size_t fin = std::min(messages.front().find('\n', debut), messages.front().size());
            EXPECT_LT(fin - debut, 78u);
            const std::string ligne = messages.front().substr(debut, fin - debut);
            EXPECT_FALSE(ligne.ends_with("-=\r") || ligne.ends_with("|=\r")) << ligne;
            debut = fin + 1;
        }
    }

    // 30 reply, the 10 first of them from another address of theirs.
    esd::EnvoiSmtp smtp({"localhost", serveurs_.smtps, true, "jeanne", "secret-de-test", {}, compte_.autorite,
        std::chrono::seconds(20), {}});
    for (std::size_t n = 0; n < 30; ++n) {
        const std::string de = n < 10 ? "autre" + std::to_string(n + 1) + "@ailleurs.test" : liste.adresses[n];
        const std::string reponse
            = Reponse(recus[n], de, {std::to_string(n % 3), n % 2 ? "oui" : "non", "Réponse n° " + std::to_string(n)});
        const esd::ResultatSmtp envoi = smtp.envoie(de, "jeanne@exemple.test", reponse);
        ASSERT_TRUE(envoi.accepte()) << envoi.code << " " << static_cast<int>(envoi.etat) << " "
                                     << (envoi.lignesServeur.empty() ? "" : envoi.lignesServeur.back());
    }
    for (int essai = 0; essai < 100 && Recus(serveurs_, "jeanne@x").size() < 30; ++essai)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    workflow::OptionsServeur options;
    options.autorite = compte_.autorite;
    options.dossierDonnees = temporaire_ / "donnees";
    fs::create_directories(options.dossierDonnees);
    const auto collecte = workflow::CollecteServeur(compte_.compte, "secret-de-test", corrigible_, options);
    ASSERT_NE(collecte.issue, workflow::IssueCollecte::Impossible);

    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, reference_);
    ASSERT_EQ(tableau.nbLignes(), 31);
    std::map<std::string, std::vector<std::string>> lignes;
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        std::vector<std::string> champs;
        for (int c = 0; c < tableau.nbColonnes(); ++c)
            champs.emplace_back(tableau.cellule(c, r));
        lignes[workflow::AdresseDeLExpediteur(tableau.cellule(workflow::ColonneExpediteur, r))] = champs;
    }
    for (std::size_t n = 0; n < 30; ++n) {
        const std::string de = n < 10 ? "autre" + std::to_string(n + 1) + "@ailleurs.test" : liste.adresses[n];
        ASSERT_TRUE(lignes.contains(de)) << de;
        const auto& champs = lignes[de];
        EXPECT_NE(std::find(champs.begin(), champs.end(), "Toulouse 2027"), champs.end());
        EXPECT_NE(std::find(champs.begin(), champs.end(), std::to_string(n % 3)), champs.end()) << de;
        EXPECT_NE(std::find(champs.begin(), champs.end(), "Réponse n° " + std::to_string(n)), champs.end()) << de;
    }

    const workflow::Participation participation
        = workflow::CompareAuxReponses(liste, tableau, workflow::InterrogesParReponse(reference_));
    EXPECT_EQ(participation.repondants, 30u);
    EXPECT_TRUE(participation.horsListe.empty());
    const std::vector<std::string> autres(liste.adresses.begin() + 30, liste.adresses.end());
    EXPECT_EQ(participation.sansReponse, autres);

    workflow::ListeInterroges sansReponse;
    sansReponse.adresses = participation.sansReponse;
    const workflow::PlanEnvoi rappel
        = workflow::PlanifieRappel(reference_, sansReponse, std::string(workflow::messages::IntroductionRappel));
    ASSERT_EQ(rappel.aEnvoyer.size(), 20u);
    EXPECT_EQ(workflow::Envoie(rappel, compte_, SansAttente()).envoyes, 20u);
    AttendsLivraison(serveurs_, autres, 2);
    for (std::size_t n = 0; n < 50; ++n) {
        const auto messages = Recus(serveurs_, liste.adresses[n]);
        ASSERT_EQ(messages.size(), n < 30 ? 1u : 2u) << liste.adresses[n];
        if (n < 30)
            continue;
        const auto premier = parsing::LisMessageMime(recus[n]);
        const auto& autre = messages[0] == recus[n] ? messages[1] : messages[0];
        const auto message = parsing::LisMessageMime(autre);
        EXPECT_EQ(Entete(message, "Subject"), "Rappel : " + questionnaire.objet);
        EXPECT_EQ(Entete(message, "In-Reply-To"), "<" + premier.messageId + ">");
    }
    // A second reminder run finds nothing left of this one.
    EXPECT_EQ(workflow::Envoie(rappel, compte_, SansAttente()).total, 0u);
}

TEST_F(Envoi, KilledMidSendThenRunAgainGivesExactlyOneMessageEach)
{
    const workflow::ListeInterroges liste = Liste("coupe", 200);
    const std::string fichierListe = temporaire_ / "liste.txt";
    std::string texte;
    for (std::size_t n = 0; n < liste.adresses.size(); ++n)
        texte += liste.noms[n] + " <" + liste.adresses[n] + ">\n";
    test::EcritOctets(fichierListe, texte);
    const std::string journal = reference_ + "/" + std::string(workflow::JournalQuestionnaire);
    // Each run confirms the number of people it is about to send to.
    const auto lance = [&](std::size_t confirmes) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
            ::setenv("TALVORIN_MOT_DE_PASSE", "secret-de-test", 1);
            const std::string smtp = "smtps://localhost:" + std::to_string(serveurs_.smtps);
            const std::string imap = "imaps://jeanne@localhost:" + std::to_string(serveurs_.imaps) + "/Sent";
            const std::string ca = compte_.autorite;
            const std::string nombre = std::to_string(confirmes);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execl(TALVORIN_CLI, TALVORIN_CLI, "envoyer", "--ca", ca.c_str(), "--smtp", smtp.c_str(), "--de",
                "Jeanne <jeanne@exemple.test>", "--par-minute", "60000", "--confirme", nombre.c_str(),
                reference_.c_str(), fichierListe.c_str(), imap.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    const pid_t premier = lance(200);
    // Killed once a good part is sent.
    for (int essai = 0; essai < 600; ++essai) {
        const std::string contenu = fs::exists(journal) ? test::LitOctets(journal) : std::string();
        std::size_t envoyes = 0;
        for (std::size_t p = contenu.find("envoye\t"); p != std::string::npos; p = contenu.find("envoye\t", p + 1))
            ++envoyes;
        if (envoyes >= 70)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(premier, SIGKILL);
    int etat = 0;
    ::waitpid(premier, &etat, 0);
    ASSERT_TRUE(WIFSIGNALED(etat));
    const workflow::EtatJournal avant = workflow::LisJournal(test::LitOctets(journal));
    ASSERT_GT(avant.restants(), 0u) << "the first run ended before it was killed";

    const pid_t second = lance(avant.restants());
    ::waitpid(second, &etat, 0);
    ASSERT_TRUE(WIFEXITED(etat));
    // A message perhaps taken is named, not sent again: the run is done.
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    AttendsLivraison(serveurs_, liste.adresses, 1);
    const workflow::EtatJournal apres = workflow::LisJournal(test::LitOctets(journal));
    EXPECT_EQ(apres.restants(), 0u);
    for (const auto& personne : apres.personnes()) {
        const std::size_t recus = Recus(serveurs_, personne.adresse).size();
        // A message whose end went out just before the kill may or may not
        // have been taken: it is never sent again.
        if (personne.etat == workflow::EtatEnvoi::Incertain)
            EXPECT_LE(recus, 1u) << personne.adresse;
        else
            EXPECT_EQ(recus, 1u) << personne.adresse;
    }
    EXPECT_EQ(apres.personnes().size(), 200u);
}

TEST_F(Envoi, RefusalsArePerPersonAndTheOthersStillGoOnce)
{
    EcritAcces("refus1@exemple.test 550 5.1.1 Boite aux lettres inconnue\n"
               "refus2@exemple.test 421 4.7.0 Revenez plus tard\n");
    workflow::ListeInterroges liste = Liste("refus", 8);
    liste.adresses.push_back("jean..dupont@exemple.test");
    liste.noms.emplace_back();
    // STARTTLS, required.
    compte_.compte.smtp = {"localhost", serveurs_.submission, false};
    const workflow::PlanEnvoi plan = workflow::PlanifieQuestionnaire(reference_, liste);
    ASSERT_EQ(plan.ecartes.size(), 1u);
    EXPECT_NE(plan.ecartes.front().find("jean..dupont@exemple.test"), std::string::npos);
    ASSERT_EQ(plan.aEnvoyer.size(), 8u);

    // The server's processes killed: the connection dropped under the
    // program's feet.
    const auto coupe = [&]() {
        const std::string maitre = test::LitOctets(serveurs_.postfix + "/pid");
        std::system(("pgrep -P " + maitre.substr(0, maitre.find('\n')) + " -x smtpd | xargs -r kill -9").c_str());
    };
    std::size_t reprises = 0;
    workflow::SuiviEnvoi suivi;
    suivi.attente = [&](std::chrono::milliseconds duree) {
        // The round that tries again: by then the server takes her mail,
        // and the connection kept open since the last message is gone.
        if (duree >= std::chrono::seconds(5) && reprises++ == 0) {
            EcritAcces("refus1@exemple.test 550 5.1.1 Boite aux lettres inconnue\n");
            coupe();
        }
    };
    suivi.progression = [&](std::size_t faits, std::size_t) {
        if (faits == 4)
            coupe();
        return true;
    };
    const workflow::BilanEnvoi bilan = workflow::Envoie(plan, compte_, suivi);
    EcritAcces("");
    EXPECT_EQ(bilan.arret, "");
    EXPECT_EQ(bilan.envoyes, 7u);
    ASSERT_EQ(bilan.refus.size(), 1u);
    EXPECT_NE(bilan.refus.front().find("refus1@exemple.test"), std::string::npos);
    EXPECT_NE(bilan.refus.front().find("Boite aux lettres inconnue"), std::string::npos);
    EXPECT_EQ(reprises, 1u) << test::LitOctets(reference_ + "/" + std::string(workflow::JournalQuestionnaire));
    AttendsLivraison(serveurs_, {"refus2@exemple.test", "refus8@exemple.test"}, 1);
    for (std::size_t n = 0; n < 8; ++n)
        EXPECT_EQ(Recus(serveurs_, liste.adresses[n]).size(), n == 0 ? 0u : 1u) << liste.adresses[n];
    // The next run sends nothing again, and names the refusal.
    const workflow::PlanEnvoi ensuite = workflow::PlanifieQuestionnaire(reference_, liste);
    EXPECT_TRUE(ensuite.aEnvoyer.empty());
    EXPECT_EQ(ensuite.dejaEnvoyes, 7u);
    EXPECT_EQ(ensuite.ecartes.size(), 2u);
}

TEST_F(Envoi, CertificateForAnotherNameSendsNothing)
{
    compte_.compte.smtp.hote = "127.0.0.1";
    const workflow::ListeInterroges liste = Liste("nom", 3);
    const workflow::BilanEnvoi bilan
        = workflow::Envoie(workflow::PlanifieQuestionnaire(reference_, liste), compte_, SansAttente());
    EXPECT_EQ(bilan.envoyes, 0u);
    EXPECT_EQ(bilan.restants, 3u);
    EXPECT_NE(bilan.arret.find("certificat"), std::string::npos) << bilan.arret;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    for (const std::string& adresse : liste.adresses)
        EXPECT_TRUE(Recus(serveurs_, adresse).empty());
    // Nothing is taken for sent: the next run, with the right name, sends to all.
    compte_.compte.smtp.hote = "localhost";
    EXPECT_EQ(workflow::Envoie(workflow::PlanifieQuestionnaire(reference_, liste), compte_, SansAttente()).envoyes, 3u);
}

TEST_F(Envoi, TheDaysLimitStopsTheRunAndTheNextDayGoesOn)
{
    // Another reference of the working folder sent one message today.
    const std::string autre = corrigible_ + "/Autre";
    fs::create_directories(autre);
    test::EcritOctets(autre + "/" + std::string(workflow::JournalQuestionnaire),
        workflow::LignePrevu({"x@exemple.test", "", "<x@exemple.test>", workflow::EtatEnvoi::Prevu, 0, {}, 0}) + "\n"
            + workflow::LigneEtat("x@exemple.test", workflow::EtatEnvoi::Envoye, std::time(nullptr)) + "\n");
    compte_.regles.parJour = 3;
    const workflow::ListeInterroges liste = Liste("limite", 3);
    const workflow::BilanEnvoi bilan
        = workflow::Envoie(workflow::PlanifieQuestionnaire(reference_, liste), compte_, SansAttente());
    EXPECT_EQ(bilan.envoyes, 2u);
    EXPECT_EQ(bilan.restants, 1u);
    EXPECT_EQ(bilan.arret, workflow::messages::LimiteDuJour(3));
    compte_.regles.parJour = 300;
    EXPECT_EQ(workflow::Envoie(workflow::PlanifieQuestionnaire(reference_, liste), compte_, SansAttente()).envoyes, 1u);
    AttendsLivraison(serveurs_, liste.adresses, 1);
    for (const std::string& adresse : liste.adresses)
        EXPECT_EQ(Recus(serveurs_, adresse).size(), 1u) << adresse;
}

TEST_F(Envoi, WrongPasswordStopsBeforeAnyMessage)
{
    compte_.motDePasse = "mauvais";
    const workflow::ListeInterroges liste = Liste("motdepasse", 2);
    const workflow::BilanEnvoi bilan
        = workflow::Envoie(workflow::PlanifieQuestionnaire(reference_, liste), compte_, SansAttente());
    EXPECT_EQ(bilan.envoyes, 0u);
    EXPECT_EQ(bilan.restants, 2u);
    EXPECT_FALSE(bilan.arret.empty());
}

}  // namespace
