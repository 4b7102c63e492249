// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "workflow/depouillement.h"
#include "workflow/interroges.h"
#include "workflow/messages_resultats.h"
#include "workflow/rappel.h"

namespace {

using Adresses = std::vector<std::string>;
namespace messages = workflow::messages;

// Checks how the list of people asked is gathered, kept and used. Pasted text, CSV, vCard and sent
// messages each become a list with adresses, illisibles for what could not be read, and objet for
// a message's subject. The list is then saved in the folder of the replies, read back and compared
// with the counted table. The last tests turn addresses and a subject into a mailto reminder.
std::string Fixture(const std::string& nom)
{
    return test::Fixture("workflow/interroges/" + nom);
}

TEST(Interroges, PastedAddressesWithAnySeparatorAndNames)
{
    const auto liste = workflow::InterrogesDuTexte("Marie Dupont <marie.dupont@exemple.fr>; paul.martin@exemple.fr, "
                                                   "\"Roux, Zo\xc3\xa9\" <ZOE@exemple.fr>\r\n"
                                                   " jean@exemple.fr\tbob@exemple.fr.\n"
                                                   "Jean sans adresse\n\n\tmarie.DUPONT@exemple.fr");
    EXPECT_EQ(liste.adresses,
        (Adresses{"marie.dupont@exemple.fr", "paul.martin@exemple.fr", "ZOE@exemple.fr", "jean@exemple.fr",
            "bob@exemple.fr"}));
    EXPECT_EQ(liste.illisibles, (Adresses{messages::LigneIllisible(3, messages::SansAdresse("Jean sans adresse"))}));
}

TEST(Interroges, CsvInWindows1252NamesEachLineWithoutAddress)
{
    const auto liste = workflow::InterrogesDuFichier(Fixture("contacts-windows.csv"));
    EXPECT_EQ(liste.adresses, (Adresses{"marie.dupont@exemple.fr", "PAUL.MARTIN@Exemple.fr", "zoe@exemple.fr"}));
    // Messages come out in UTF-8 whatever the file's encoding, and carry the line number in the
    // file.
    EXPECT_EQ(liste.illisibles,
        (Adresses{
            messages::LigneIllisible(3, messages::SansAdresse("Lef\xc3\xa8vre;H\xc3\xa9l\xc3\xa8ne;sans adresse")),
            messages::LigneIllisible(7, messages::GuillemetNonFerme)}));
}

TEST(Interroges, QuoteThatNeverClosesLosesItsLineAlone)
{
    std::string csv = "Nom,Courriel\r\n\"Cass\xc3\xa9,a@x.fr\r\n";
    for (int i = 0; i < 100000; ++i)
        csv += "Nom " + std::to_string(i) + ",n" + std::to_string(i) + "@x.fr\r\n";
    // A well-formed quoted field: the doubled quotes stand for one literal quote, and the line
    // break inside belongs to the field, so these two lines are one record.
    csv += "\"Nom \"\"entre\"\"\r\nguillemets\",z@x.fr\r\n";
    const auto liste = workflow::InterrogesDuCsv(csv);
    ASSERT_EQ(liste.adresses.size(), 100001u);
    EXPECT_EQ(liste.adresses.front(), "n0@x.fr");
    EXPECT_EQ(liste.adresses.back(), "z@x.fr");
    EXPECT_EQ(liste.illisibles, (Adresses{messages::LigneIllisible(2, messages::GuillemetNonFerme)}));
}

TEST(Interroges, VCardInUtf16TakesTheFirstAddressOfEachCard)
{
    const auto liste = workflow::InterrogesDuFichier(Fixture("contacts.vcf"));
    EXPECT_EQ(liste.adresses, (Adresses{"marie.dupont@exemple.fr", "paul.martin@exemple.fr"}));
    // A card without an address is reported by its name, and text outside any card by the text
    // itself.
    EXPECT_EQ(liste.illisibles,
        (Adresses{messages::LigneIllisible(7, messages::FicheSansAdresse("H\xc3\xa9l\xc3\xa8ne Lef\xc3\xa8vre")),
            messages::LigneIllisible(12, messages::HorsFiche("ligne perdue"))}));
}

// The organiser, who sent it to herself too, is not one of the people asked.
TEST(Interroges, SentMessageGivesItsRecipientsButItsSenderAndSubject)
{
    const auto liste = workflow::InterrogesDuFichier(Fixture("questionnaire.eml"));
    EXPECT_EQ(liste.adresses,
        (Adresses{"marie.dupont@exemple.fr", "paul.martin@exemple.fr", "zoe@exemple.fr", "cache@exemple.fr"}));
    EXPECT_EQ(liste.objet, "S\xc3\xa9jour Toulouse 02");
    EXPECT_TRUE(liste.illisibles.empty());

    const auto sans = workflow::InterrogesDuFichier(Fixture("sans-destinataire.eml"));
    EXPECT_TRUE(sans.adresses.empty());
    // A message that can be read but names no recipient has its own notice, distinct from text
    // that is no message at all.
    EXPECT_EQ(sans.illisibles, (Adresses{messages::MessageSansDestinataire}));
    EXPECT_EQ(workflow::InterrogesDuMessage("pas un message").illisibles, (Adresses{messages::PasUnMessage}));
    // A file that cannot be opened does not throw; it yields a notice with its path.
    EXPECT_EQ(workflow::InterrogesDuFichier(Fixture("absent.csv")).illisibles,
        (Adresses{messages::ListeIllisible(Fixture("absent.csv"))}));
}

TEST(Interroges, KeptListIsNoAnswerAndComparesWithoutLetterCase)
{
    test::DossierTemporaire dossier;
    // Marie's address is in other capitals than in the list below, so the match depends on
    // ignoring letter case.
    test::EcritOctets(dossier / "Marie.txt", "From: Marie (MARIE.Dupont@Exemple.fr)\r\n\r\n-|Toulouse 02|- -|2|-");
    test::EcritOctets(dossier / "Autre.txt", "From: Autre (autre@exemple.fr)\r\n\r\n-|Toulouse 02|- -|1|-");
    workflow::ListeInterroges liste;
    liste.adresses = {"marie.dupont@exemple.fr", "zoe@exemple.fr"};
    liste.objet = "S\xc3\xa9jour\r\nToulouse";
    ASSERT_EQ(workflow::EnregistreInterroges(dossier.chemin().string(), liste), esd::ResultatEcriture::Ecrit);

    workflow::TableauDepouillement tableau;
    const auto lignes = workflow::Depouille(tableau, dossier.chemin().string()).lignes;
    // Two replies give three rows, so one row is not a reply; the saved list, which lies in the
    // same folder, must add none.
    EXPECT_EQ(tableau.nbLignes(), 3);
    for (const std::string& ligne : lignes)
        EXPECT_EQ(ligne.find(std::string(workflow::FichierInterroges)), std::string::npos) << ligne;

    const auto gardee = workflow::InterrogesEnregistres(dossier.chemin().string());
    ASSERT_TRUE(gardee);
    EXPECT_EQ(gardee->adresses, liste.adresses);
    // CR and LF each become a blank, hence two blanks: the subject is kept on a single line.
    EXPECT_EQ(gardee->objet, "S\xc3\xa9jour  Toulouse");
    EXPECT_FALSE(workflow::InterrogesEnregistres((dossier / "absent")));

    const auto participation = workflow::CompareAuxReponses(*gardee, tableau);
    // Only replies from people on the list count: Marie is the 1 of 2, Zoé is still awaited, and
    // Autre is set apart in horsListe with the sender text in full.
    EXPECT_EQ(participation.repondants, 1u);
    EXPECT_EQ(participation.interroges, 2u);
    EXPECT_EQ(participation.sansReponse, (Adresses{"zoe@exemple.fr"}));
    EXPECT_EQ(participation.horsListe, (Adresses{"Autre (autre@exemple.fr)"}));
    // The literal is cut after \xa9 because a hex escape takes in every hex digit that follows,
    // and the "e" would be read as one. The same cut recurs below.
    EXPECT_EQ(messages::ReponsesSurInterroges(participation.repondants, participation.interroges),
        "1 r\xc3\xa9ponse sur 2 personnes interrog\xc3\xa9"
        "es");
}

// What a report shows of a sender when it leaves addresses out.
TEST(Interroges, SenderWithoutItsAddressIsItsNameAlone)
{
    // Quotes around the name go too, a bare address leaves an empty name, and text on both sides
    // of a removed address is joined by one blank, as in "Club pour".
    const std::pair<const char*, const char*> cas[] = {
        {"Alice (alice@exemple.fr)", "Alice"},
        {"Marie Dupont (marie.dupont@exemple.fr)", "Marie Dupont"},
        {"'J\xc3\xa9r\xc3\xb4me' (jerome@exemple.fr)", "J\xc3\xa9r\xc3\xb4me"},
        {"Bob <bob@exemple.fr>", "Bob"},
        {"bob@exemple.fr", ""},
        {"Club (club@exemple.fr) pour jean@exemple.fr", "Club pour"},
        {"Sans adresse", "Sans adresse"},
    };
    for (const auto& [expediteur, nom] : cas)
        EXPECT_EQ(workflow::NomDeLExpediteur(expediteur), nom) << expediteur;
}

TEST(Interroges, CountsTakeTheSingularBelowTwo)
{
    // Each noun agrees with its own number, and zero takes the singular in French.
    EXPECT_EQ(messages::ReponsesSurInterroges(0, 1),
        "0 r\xc3\xa9ponse sur 1 personne interrog\xc3\xa9"
        "e");
    EXPECT_EQ(messages::ReponsesSurInterroges(2, 2),
        "2 r\xc3\xa9ponses sur 2 personnes interrog\xc3\xa9"
        "es");
    EXPECT_EQ(messages::ListeGardee(1),
        "Liste gard\xc3\xa9"
        "e : 1 personne interrog\xc3\xa9"
        "e.");
    // 34 counts bytes, not characters: the accented letter takes two.
    EXPECT_EQ(messages::AdressesCopiees(1).substr(0, 34),
        "1 adresse copi\xc3\xa9"
        "e : collez-la dans");
}

TEST(Rappel, LinkHoldsTheAddressesInBccAndTheSubjectEncoded)
{
    const Adresses adresses{"a@x.fr", "b+c@y.fr"};
    const std::string lien = workflow::LienRappel(adresses, "S\xc3\xa9jour & co?");
    // Nothing stands before the question mark, so recipients appear in bcc alone. The commas
    // between addresses stay bare as separators, while the plus becomes %2B. In the subject the
    // ampersand must be encoded, or it would start another field of the link.
    EXPECT_EQ(lien, "mailto:?bcc=a@x.fr,b%2Bc@y.fr&subject=Rappel%20%3A%20S%C3%A9jour%20%26%20co%3F");
    EXPECT_FALSE(workflow::LienTropLong(lien));
    EXPECT_EQ(workflow::AdressesACopier(adresses), "a@x.fr, b+c@y.fr");

    // The address has 28 characters, so 100 of them with 99 commas make 2,899 before the subject
    // is added. The link keeps repeats; otherwise it would be short.
    const Adresses beaucoup(100, "quelqu.un.de.loin@exemple.fr");
    EXPECT_TRUE(workflow::LienTropLong(workflow::LienRappel(beaucoup, "Toulouse 02")));
}

TEST(Rappel, SubjectIsTheSentMessagesElseTheReference)
{
    workflow::TableauDepouillement tableau;
    // The trailing slash must not yield an empty name: the last folder is the reference when
    // nothing better is known.
    tableau.fixeDossier("/tmp/Corrigible/Toulouse 02/");
    workflow::ListeInterroges liste;
    EXPECT_EQ(workflow::ObjetDuQuestionnaire(liste, tableau), "Toulouse 02");
    tableau.fixeNbLignes(2);
    // Row 1 is the first one read for a reference, and its third cell, "T02", now wins over the
    // folder's name. The subject of the sent message, set below, wins over both.
    tableau.fixeLigne(1, {"a", "1", "T02"});
    EXPECT_EQ(workflow::ObjetDuQuestionnaire(liste, tableau), "T02");
    liste.objet = "Questionnaire T02";
    EXPECT_EQ(workflow::ObjetDuQuestionnaire(liste, tableau), "Questionnaire T02");
}

}  // namespace
