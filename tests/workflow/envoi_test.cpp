// SPDX-License-Identifier: GPL-3.0-or-later
// The questionnaire's body and message as written for one person, its file,
// and the sending's journal read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "esd/journal.h"
#include "parsing/extraction.h"
#include "parsing/message_mime.h"
#include "support/dossier_temporaire.h"
#include "workflow/envoi.h"
#include "workflow/envoi_fournisseur.h"
#include "workflow/journal_envoi.h"
#include "workflow/message_questionnaire.h"
#include "workflow/questionnaire_redige.h"

namespace {

// Gives each test its own valid questionnaire to use or spoil. The texts are accented on purpose,
// because each such letter takes two bytes in UTF-8 and six characters in quoted-printable.
workflow::QuestionnaireRedige Questionnaire()
{
    workflow::QuestionnaireRedige questionnaire;
    questionnaire.reference = "Été à Besançon";
    questionnaire.objet = "Sortie d'été : réponse souhaitée avant le 21 mars";
    questionnaire.introduction = "Première ligne, où chaque lettre accentuée éàèùâêîôûçëïü double sa longueur "
                                 "une fois codée, bien au-delà de soixante-dix-huit caractères.\nDeuxième ligne.";
    // One question has a hint, one has choices, and one has a long label made of marker
    // characters. In that label a space separates the dashes from the bars, so it contains no
    // marker and stays valid.
    questionnaire.questions = {{"Nombre de personnes", "écrire le nombre de personnes", {}},
        {"Repas", "", {"végétarien", "sans gluten", "sans préférence"}},
        {std::string(45, '-') + " " + std::string(45, '|'), "", {}}};
    questionnaire.conclusion = "Avec nos salutations.\nLe secrétaire — chœur mixte.";
    return questionnaire;
}

// Splits at CRLF and drops it from the pieces. The text must end with CRLF, last line included; a
// caller holding a text without it has to add one.
std::vector<std::string> Lignes(const std::string& texte)
{
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const std::size_t fin = texte.find("\r\n", debut);
        lignes.push_back(texte.substr(debut, fin - debut));
        debut = fin + 2;
    }
    return lignes;
}

// The sender's provider gives the submission server the account names none
// of, and its own pace; a server named, or a domain the table does not know,
// stays as it is.
TEST(Envoi, TheSendersProviderGivesItsServerAndItsPace)
{
    workflow::CompteEnvoi gmail;
    gmail.expediteur = {"jeanne@gmail.com", "Jeanne"};
    workflow::AppliqueLeFournisseur(gmail);
    // The account named no server, so these values can only come from the sender's domain.
    EXPECT_EQ(gmail.compte.smtp.hote, "smtp.gmail.com");
    EXPECT_EQ(gmail.compte.smtp.port, 465u);
    EXPECT_TRUE(gmail.compte.smtp.tlsImplicite);
    EXPECT_EQ(gmail.regles.parJour, 400u);
    EXPECT_TRUE(gmail.regles.copieParLeServeur);

    // Starts from the completed account and then names another server. The address is still the
    // same provider's, so a function that looked at the domain alone would put its own server
    // back.
    workflow::CompteEnvoi nomme = gmail;
    nomme.compte.smtp = {"relais.exemple.fr", 587, false};
    nomme.regles = {};
    workflow::AppliqueLeFournisseur(nomme);
    EXPECT_EQ(nomme.compte.smtp.hote, "relais.exemple.fr");
    EXPECT_EQ(nomme.compte.smtp.port, 587u);

    workflow::CompteEnvoi inconnu;
    inconnu.expediteur = {"club@association-inconnue.fr", ""};
    workflow::AppliqueLeFournisseur(inconnu);
    EXPECT_TRUE(inconnu.compte.smtp.hote.empty());
    // Compared with a default-built set of rules rather than a number, so the test still holds if
    // the default pace changes.
    EXPECT_EQ(inconnu.regles.parJour, workflow::ReglesEnvoi{}.parJour);
}

TEST(Questionnaire, MessageLinesStayShortAndDecodeToTheBodyWithEveryMarker)
{
    const auto questionnaire = Questionnaire();
    const std::string corps = workflow::CorpsDuQuestionnaire(questionnaire, "Élise Dupré");
    const std::string code = workflow::EnQuotedPrintable(corps);
    const auto lignes = Lignes(code);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        // Lignes has removed the CRLF, so the limit applies to the visible characters, including
        // the equals sign of a soft break.
        EXPECT_LT(lignes[i].size(), 78u) << lignes[i];
        // A soft line break never splits a marker.
        if (lignes[i].size() >= 2 && lignes[i].ends_with("=") && i + 1 < lignes.size() && !lignes[i + 1].empty()) {
            // Joins the last character before the soft break to the first one after it. Had the
            // break fallen inside an opening marker, the pair would be a dash and a bar.
            const std::string autour = {lignes[i][lignes[i].size() - 2], lignes[i + 1][0]};
            EXPECT_TRUE(autour != "-|" && autour != "|-") << lignes[i];
        }
    }
    // Read back by a MIME library, the message gives the body again.
    workflow::MessageAEcrire message;
    message.expediteur = {"jeanne@exemple.fr", "Jeanne"};
    message.destinataire = {"elise@exemple.fr", "Élise Dupré"};
    message.objet = questionnaire.objet;
    message.messageId = "<un@exemple.fr>";
    const parsing::MessageMime lu = parsing::LisMessageMime(workflow::MessageDuQuestionnaire(questionnaire, message));
    ASSERT_EQ(lu.textes.size(), 1u);
    std::string attendu;
    // The body is written with line feeds while the message carries CRLF, so each line feed is
    // converted before the two are compared.
    for (const char c : corps)
        attendu += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(lu.textes[0].octets, attendu);
    EXPECT_NE(corps.find("Bonjour Élise Dupré,"), std::string::npos);
    EXPECT_NE(corps.find("Référence : -|Été à Besançon|-"), std::string::npos);
    EXPECT_NE(corps.find("Choix : végétarien, sans gluten, sans préférence"), std::string::npos);
}

// Plays the part of someone who answers inside the quoted text: it fills the empty fields of the
// body, quotes each line and reads the result with the extractor used for replies.
TEST(Questionnaire, TheReplyTypedIntoItGivesTheTypedAnswers)
{
    const auto questionnaire = Questionnaire();
    std::string reponse = "From: Élise <elise@exemple.fr>\r\nSubject: Re: sortie\r\n\r\n";
    const std::string corps = workflow::CorpsDuQuestionnaire(questionnaire, "Élise");
    // One answer per question, in order. The index into this list is not checked, so the
    // questionnaire must not show more empty fields than there are answers here.
    const std::vector<std::string> tapees = {"2", "végétarien", "rien à ajouter"};
    std::size_t champ = 0;
    std::size_t debut = 0;
    while (debut < corps.size()) {
        const std::size_t fin = corps.find('\n', debut);
        std::string ligne = corps.substr(debut, fin - debut);
        debut = fin + 1;
        // An empty field opens with the marker and two spaces. The reference follows its marker
        // directly, so its line is left as it is. From the marker on the line is rewritten: the
        // first empty field becomes -| 2 |-.
        if (const std::size_t marqueur = ligne.find("-|  "); marqueur != std::string::npos)
            ligne = ligne.substr(0, marqueur) + "-| " + tapees[champ++] + " |-";
        reponse += "> " + ligne + "\r\n";
    }
    const parsing::Extracteur lu = parsing::ExtraisReponse(reponse);
    // The reference counts as the first field and the three questions follow, which makes 4.
    // Fields are numbered from 1 and come back without the spaces typed around them.
    ASSERT_EQ(lu.nombreDeChamps(), 4);
    EXPECT_EQ(lu.champ(1), "Été à Besançon");
    EXPECT_EQ(lu.champ(2), "2");
    EXPECT_EQ(lu.champ(3), "végétarien");
    EXPECT_EQ(lu.champ(4), "rien à ajouter");
}

TEST(Questionnaire, FaultsThatStopTheSending)
{
    struct Cas {
        const char* nom;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(workflow::QuestionnaireRedige&);
    };
    // Each case spoils one thing in a valid questionnaire. The overlong reference mixes plain and
    // accented letters, so it is longer in bytes than in letters. The last case hides a header
    // line behind a lone carriage return.
    const Cas cas[] = {
        {"reference vide", [](workflow::QuestionnaireRedige& q) { q.reference = "  "; }},
        {"reference avec /", [](workflow::QuestionnaireRedige& q) { q.reference = "2024/2025"; }},
        {"reference trop longue",
            [](workflow::QuestionnaireRedige& q) { q.reference = std::string(25, 'e') + "ééééééééééééé"; }},
        {"marqueur dans l'introduction", [](workflow::QuestionnaireRedige& q) { q.introduction = "écrire -| ici"; }},
        {"marqueur dans un choix", [](workflow::QuestionnaireRedige& q) { q.questions[1].choix.push_back("a|-b"); }},
        {"question sans libelle", [](workflow::QuestionnaireRedige& q) { q.questions[0].libelle = ""; }},
        {"aucune question", [](workflow::QuestionnaireRedige& q) { q.questions.clear(); }},
        {"objet vide", [](workflow::QuestionnaireRedige& q) { q.objet = ""; }},
        {"caractere de controle", [](workflow::QuestionnaireRedige& q) { q.conclusion = "fin\rBcc: x@y.fr"; }},
    };
    // The untouched questionnaire must have no fault; otherwise the cases below would pass without
    // proving anything about their change.
    EXPECT_TRUE(workflow::DefautsDuQuestionnaire(Questionnaire()).empty());
    for (const Cas& un : cas) {
        auto questionnaire = Questionnaire();
        un.change(questionnaire);
        EXPECT_FALSE(workflow::DefautsDuQuestionnaire(questionnaire).empty()) << un.nom;
    }
}

TEST(Questionnaire, KeptInItsFileWithLineBreaksTabsAndBackslashes)
{
    test::DossierTemporaire dossier;
    auto questionnaire = Questionnaire();
    // Holds a backslash followed by the letter n, a real line break, a tab and a final backslash.
    // A file format that escapes line breaks but not backslashes would give back two line breaks
    // here.
    questionnaire.introduction = "une\\n pas un saut\nun saut\tune tabulation \\";
    ASSERT_EQ(
        workflow::EnregistreQuestionnaire(dossier.chemin().string(), questionnaire), esd::ResultatEcriture::Ecrit);
    const auto lu = workflow::QuestionnaireEnregistre(dossier.chemin().string());
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->introduction, questionnaire.introduction);
    // Stops the test before the questions are read by index.
    ASSERT_EQ(lu->questions.size(), 3u);
    EXPECT_EQ(lu->questions[1].choix, questionnaire.questions[1].choix);
    EXPECT_EQ(lu->questions[0].indication, questionnaire.questions[0].indication);
    EXPECT_EQ(lu->conclusion, questionnaire.conclusion);
    // A folder that does not exist gives no questionnaire, rather than an empty one.
    EXPECT_FALSE(workflow::QuestionnaireEnregistre((dossier / "absent")));
}

TEST(Questionnaire, HeaderValuesCannotCarryALineBreak)
{
    workflow::MessageAEcrire message;
    message.expediteur = {"jeanne@exemple.fr", "Jeanne"};
    // The line break would start a Bcc header of its own if it were copied into the message, and
    // so add a recipient. The subject tries the same.
    message.destinataire = {"a@exemple.fr", "Alice\r\nBcc: intrus@exemple.fr"};
    message.objet = "Objet\r\nBcc: intrus@exemple.fr";
    message.messageId = "<un@exemple.fr>";
    const std::string octets = workflow::MessageDuQuestionnaire(Questionnaire(), message);
    const std::string entete = octets.substr(0, octets.find("\r\n\r\n"));
    // The cut before the empty line also removed the end of the last header, which Lignes needs,
    // so it is put back.
    for (const std::string& ligne : Lignes(entete + "\r\n"))
        EXPECT_FALSE(ligne.starts_with("Bcc")) << ligne;
    // The raw lines are checked first, then the headers as a MIME reader sees them, since that is
    // how the receiving side takes them.
    const parsing::MessageMime lu = parsing::LisMessageMime(octets);
    for (const auto& champ : lu.entetes)
        EXPECT_NE(champ.nom, "Bcc");
}

TEST(Journal, StatesReadBackAndAMessagePerhapsTakenIsNeverLeftToSend)
{
    using workflow::EtatEnvoi;
    std::string contenu;
    // Five people are planned first. The state lines that follow refer to them by address, and the
    // order of the plan is the order of personnes.
    for (const char* adresse : {"a@x.fr", "b@x.fr", "c@x.fr", "d@x.fr", "e@x.fr"})
        contenu += workflow::LignePrevu({adresse, "Nom", std::string("<") + adresse + ">", EtatEnvoi::Prevu, 0, {}, 0})
            + "\n";
    contenu += workflow::LigneEtat("a@x.fr", EtatEnvoi::Commence, 1) + "\n";
    // The same address in capitals must reach the same person: the state is read back on the first
    // entry, and there are still five people.
    contenu += workflow::LigneEtat("A@X.FR", EtatEnvoi::Incertain, 2) + "\n";
    // A later line does not undo a message that may have gone.
    contenu += workflow::LigneEtat("a@x.fr", EtatEnvoi::Commence, 3) + "\n";
    // Started with no outcome after it, as when the program stops in the middle of a sending.
    contenu += workflow::LigneEtat("b@x.fr", EtatEnvoi::Commence, 4) + "\n";
    contenu += workflow::LigneEtat("c@x.fr", EtatEnvoi::Envoye, 5) + "\n";
    // A tab separates the fields of a line and a line feed ends it, so neither can stay in the
    // reason. The tab, the carriage return and the line feed each become a space, which explains
    // the two spaces at the end of the text expected below.
    contenu += workflow::LigneEtat("d@x.fr", EtatEnvoi::Refuse, 6, 550, "5.1.1\tinconnue\r\n") + "\n";
    // A line with an unknown first word is passed over; it neither adds a person nor stops the
    // reading.
    contenu += "inconnu\tz@x.fr\t7\n";
    // A late start line must not bring back a message already sent.
    contenu += workflow::LigneEtat("c@x.fr", EtatEnvoi::Commence, 7) + "\n";
    // The server's own answer after the end of the message tells what it did.
    contenu += workflow::LigneEtat("e@x.fr", EtatEnvoi::Incertain, 8) + "\n";
    contenu += workflow::LigneEtat("e@x.fr", EtatEnvoi::Ajourne, 9, 451, "plus tard") + "\n";
    const workflow::EtatJournal etat = workflow::LisJournal(contenu);
    ASSERT_EQ(etat.personnes().size(), 5u);
    EXPECT_EQ(etat.personnes()[0].etat, EtatEnvoi::Incertain);
    EXPECT_EQ(etat.personnes()[1].etat, EtatEnvoi::Commence);
    EXPECT_EQ(etat.personnes()[2].etat, EtatEnvoi::Envoye);
    EXPECT_EQ(etat.personnes()[3].etat, EtatEnvoi::Refuse);
    EXPECT_EQ(etat.personnes()[3].code, 550);
    EXPECT_EQ(etat.personnes()[3].raison, "5.1.1 inconnue  ");
    EXPECT_EQ(etat.personnes()[4].etat, EtatEnvoi::Ajourne);
    EXPECT_EQ(etat.personnes()[0].messageId, "<a@x.fr>");
    EXPECT_EQ(etat.restants(), 2u);
}

TEST(Journal, ALineCutByACrashIsDroppedAndOneHolderAtATime)
{
    test::DossierTemporaire dossier;
    const std::string chemin = dossier / "envoi.journal";
    // The last piece has no line feed, as after a crash during writing.
    test::EcritOctets(chemin, "prevu\ta@x.fr\t<1@x>\t\ndebut\ta@x.fr\t1\nenvo");
    esd::Journal journal;
    ASSERT_EQ(journal.ouvre(chemin), esd::Journal::Ouverture::Ouvert);
    EXPECT_EQ(journal.contenu(), "prevu\ta@x.fr\t<1@x>\t\ndebut\ta@x.fr\t1\n");
    // The caller gives the line without its end; ajoute adds the line feed.
    EXPECT_TRUE(journal.ajoute("envoye\ta@x.fr\t2"));
    // The cut piece must be gone from the file too, not just from the content read. Otherwise the
    // new line would be glued to it and would start with envoenvoye.
    EXPECT_EQ(test::LitOctets(chemin), "prevu\ta@x.fr\t<1@x>\t\ndebut\ta@x.fr\t1\nenvoye\ta@x.fr\t2\n");
    esd::Journal autre;
    // The first journal is still open here, and that is what makes the second opening fail.
    EXPECT_EQ(autre.ouvre(chemin), esd::Journal::Ouverture::DejaPris);
}

TEST(Envoi, AddressesThatCannotBeSentTo)
{
    for (const char* bonne : {"a@exemple.fr", "prenom.nom+tag@sous.exemple.fr"})
        EXPECT_TRUE(workflow::EstAdresseEnvoyable(bonne)) << bonne;
    // Covers a domain without a dot, a missing or doubled part, misplaced dots, a letter outside
    // ASCII and a space. One address contains a line break that would slip a second RCPT command
    // into the SMTP dialogue.
    for (const char* mauvaise : {"a@exemple", "@exemple.fr", "a@@exemple.fr", "jean..dupont@exemple.fr",
             "élise@exemple.fr", "a b@exemple.fr", "a@exemple.fr>\r\nRCPT TO:<b@x.fr", ".a@exemple.fr", "a@.fr"})
        EXPECT_FALSE(workflow::EstAdresseEnvoyable(mauvaise)) << mauvaise;
}

}  // namespace
