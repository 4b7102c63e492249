// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "workflow/dossier_courrier.h"
#include "workflow/questionnaires_envoyes.h"

namespace {

using Adresses = std::vector<std::string>;

const std::string Envoyes = test::Fixture("workflow/interroges/envoyes");

// The same messages kept as a mail program keeps its sent folder: one file
// per message, or one mbox holding them all.
struct Rangement {
    std::string nom;
    bool enMbox;
};

class QuestionnairesEnvoyesTest : public testing::TestWithParam<Rangement> {};

TEST_P(QuestionnairesEnvoyesTest, OffersTheQuestionnairesNewestFirstAndLeavesRepliesAndRemindersOut)
{
    test::DossierTemporaire dossier;
    std::string chemin = Envoyes;
    if (GetParam().enMbox) {
        std::string mbox;
        for (const auto& entree : std::filesystem::directory_iterator(Envoyes))
            if (entree.path().extension() == ".eml")
                mbox += "From jeanne@exemple.fr Fri May 10 09:15:00 2024\n" + test::LitOctets(entree.path()) + "\n";
        chemin = dossier / "Sent";
        test::EcritOctets(chemin, mbox);
    }
    ASSERT_TRUE(workflow::EstDossierDeCourrier(chemin));
    const workflow::DossierCourrier source(chemin);
    std::vector<std::size_t> vus;
    const auto recherche = workflow::QuestionnairesEnvoyes(source, "Toulouse 02", [&](std::size_t faits, std::size_t) {
        vus.push_back(faits);
        return true;
    });
    EXPECT_EQ(recherche.lus, source.messages().size());
    EXPECT_EQ(vus.back(), source.messages().size());
    EXPECT_FALSE(recherche.interrompue());

    // The results mailed under the reference's name, the newest message of
    // all, hold no field: no questionnaire. The one sent again under a
    // subject of its own is known by its first field.
    ASSERT_EQ(recherche.trouves.size(), 3u);
    const auto& renvoye = recherche.trouves[0];
    EXPECT_EQ(renvoye.objet, "Questionnaire de juin");
    // Jeanne sent it to herself as well: she asked, she is not asked.
    EXPECT_EQ(renvoye.interroges.adresses,
        (Adresses{
            "zoe@exemple.fr", "luc@exemple.fr", "MARIE.DUPONT@exemple.fr", "anne@exemple.fr", "cache@exemple.fr"}));
    ASSERT_TRUE(renvoye.date);
    EXPECT_EQ(renvoye.date->secondes, 1715675520);
    EXPECT_FALSE(renvoye.date->affichee.empty());

    const auto& premier = recherche.trouves[1];
    EXPECT_EQ(premier.objet, "S\xc3\xa9jour Toulouse 02");
    EXPECT_EQ(premier.interroges.objet, premier.objet);
    EXPECT_EQ(premier.interroges.adresses, (Adresses{"marie.dupont@exemple.fr", "paul.martin@exemple.fr"}));
    ASSERT_TRUE(premier.date);
    EXPECT_EQ(premier.date->secondes, 1715325300);

    EXPECT_EQ(recherche.trouves[2].objet, "Toulouse 02 pour le secr\xc3\xa9tariat");
    EXPECT_FALSE(recherche.trouves[2].date);

    // The index leads back to the message in the source.
    const auto octets = source.lis(renvoye.message);
    ASSERT_TRUE(octets);
    EXPECT_NE(octets->find("Questionnaire de juin"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rangements, QuestionnairesEnvoyesTest,
    testing::Values(Rangement{"FilesOfAFolder", false}, Rangement{"Mbox", true}), test::NomDuCas<Rangement>);

TEST(QuestionnairesEnvoyes, StopsWhenAskedAndFindsNothingForAnotherReference)
{
    const workflow::DossierCourrier source(Envoyes);
    const auto arretee = workflow::QuestionnairesEnvoyes(
        source, "Toulouse 02", [](std::size_t faits, std::size_t) { return faits < 2; });
    EXPECT_TRUE(arretee.interrompue());
    EXPECT_EQ(arretee.lus, 2u);
    EXPECT_TRUE(workflow::QuestionnairesEnvoyes(source, "Lyon 03").trouves.empty());
    EXPECT_TRUE(workflow::QuestionnairesEnvoyes(source, "  ").trouves.empty());
    EXPECT_TRUE(
        workflow::QuestionnairesEnvoyes(workflow::DossierCourrier(Envoyes + "/absent"), "Toulouse 02").trouves.empty());
    EXPECT_FALSE(workflow::EstDossierDeCourrier(Envoyes + "/1-questionnaire.eml"));
}

// Sent from an account whose address is its user name: that address is the
// organiser's, whatever name her messages go out under.
TEST(QuestionnairesEnvoyes, TheAccountsOwnAddressIsNoPersonAsked)
{
    const workflow::DossierCourrier source(Envoyes);
    workflow::CompteImap compte;
    compte.utilisateur = "Luc@Exemple.fr";
    const auto recherche
        = workflow::QuestionnairesEnvoyes(source, "Toulouse 02", {}, workflow::AdressesDuCompte(compte));
    ASSERT_FALSE(recherche.trouves.empty());
    EXPECT_EQ(recherche.trouves[0].interroges.adresses,
        (Adresses{"zoe@exemple.fr", "MARIE.DUPONT@exemple.fr", "anne@exemple.fr", "cache@exemple.fr"}));
    compte.utilisateur = "jeanne";
    EXPECT_TRUE(workflow::AdressesDuCompte(compte).empty());
}

TEST(QuestionnairesEnvoyes, KnowsTheNamesOfSentFolders)
{
    for (const char* nom : {"Sent", "INBOX/Sent", "[Gmail]/Messages envoy\xc3\xa9s", "Sent Items",
             "\xc3\x89l\xc3\xa9ments envoy\xc3\xa9s", "envoy\xc3\xa9s", "[Gmail]/Sent Mail"})
        EXPECT_TRUE(workflow::EstDossierDesEnvoyes(nom)) << nom;
    for (const char* nom : {"INBOX", "Sent/Archives", "Brouillons", "R\xc3\xa9ponses", ""})
        EXPECT_FALSE(workflow::EstDossierDesEnvoyes(nom)) << nom;
}

}  // namespace
