// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "workflow/depouillement.h"
#include "workflow/libelles.h"
#include "workflow/synthese.h"
#include "workflow/tableau.h"

namespace {

TEST(Libelles, TextBeforeEachStartMarkerOnItsLine)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt",
        "Subject: x\r\nFrom: A (a@b.fr)\r\n\r\n  Questionnaire -|Toulouse 02|-\r\n"
        "14-17 mai :  -|2|- Repas: -|oui|-\r\n-|sans|-\r\nSur deux -|lignes\r\n"
        "suite|- fin\r\n");
    EXPECT_EQ(workflow::LibellesDesChamps(dossier / "a.txt"),
        (std::vector<std::string>{"Questionnaire", "14-17 mai", "Repas", "", "Sur deux"}));
    test::EcritOctets(dossier / "b.txt", "Sans expéditeur -|x|-\r\n");
    EXPECT_TRUE(workflow::LibellesDesChamps(dossier / "b.txt").empty());
    EXPECT_TRUE(workflow::LibellesDesChamps(dossier / "absent.txt").empty());
}

TEST(Synthese, CountsSumsAndListsShortAnswers)
{
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, test::Fixture("cli/reponses"));
    const auto synthese = workflow::Synthese(tableau);
    ASSERT_EQ(synthese.size(), 5u);

    EXPECT_EQ(synthese[0].libelle, "14-17 mai");
    EXPECT_EQ(synthese[0].reponses, 3u);
    ASSERT_TRUE(synthese[0].statistiques);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->somme, 10);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->minimum, 2);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->maximum, 5);

    EXPECT_EQ(synthese[1].libelle, "Repas");
    EXPECT_FALSE(synthese[1].statistiques);
    ASSERT_EQ(synthese[1].valeurs.size(), 3u);
    EXPECT_EQ(synthese[1].valeurs[0].texte, "oui");

    // "4,5", "3" and "-1.5": numbers with either decimal mark.
    ASSERT_TRUE(synthese[3].statistiques);
    EXPECT_DOUBLE_EQ(synthese[3].statistiques->somme, 6);
    EXPECT_DOUBLE_EQ(synthese[3].statistiques->moyenne, 2);

    // A field that no answer labels.
    EXPECT_EQ(synthese[4].libelle, "Champ 6");
    EXPECT_EQ(synthese[4].reponses, 1u);
}

TEST(Synthese, LongOrManyAnswersAreNotListed)
{
    workflow::TableauDepouillement tableau;
    tableau.fixeNbColonnes(5);
    tableau.fixeNbLignes(23);
    for (int r = 1; r < 23; ++r) {
        tableau.fixeCellule(3, r, "r\xc3\xa9ponse " + std::to_string(r));
        tableau.fixeCellule(4, r, std::string(41, 'x'));
    }
    const auto synthese = workflow::Synthese(tableau);
    EXPECT_TRUE(synthese[0].valeurs.empty());
    EXPECT_TRUE(synthese[1].valeurs.empty());
    EXPECT_EQ(synthese[0].libelle, "Champ 2");
}

TEST(Synthese, TextIsAligned)
{
    workflow::SyntheseChamp champ;
    champ.libelle = "Note";
    champ.reponses = 12;
    champ.statistiques = workflow::Statistiques{10, 10.0 / 3, -1.5, 4};
    champ.valeurs = {{"oui", 8}, {"\xc3\xa9t\xc3\xa9", 4}};
    EXPECT_EQ(workflow::SyntheseEnTexte({champ}),
        (std::vector<std::string>{"Question  R\xc3\xa9ponses  Somme  Moyenne  Minimum  Maximum",
            "Note            12     10     3,33     -1,5        4", "  oui            8",
            "  \xc3\xa9t\xc3\xa9            4"}));
}

}  // namespace
