// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "workflow/messages_resultats.h"
#include "workflow/depouillement.h"
#include "workflow/synthese.h"
#include "workflow/tableau.h"

namespace {

// Each field's label comes from the first answer, in the tally's order, that
// has one; the header row the exports write keeps its fixed texts. Cells and
// labels of an answer file written in Windows-1252 are UTF-8 in the table.
TEST(Libelles, TableKeepsEachFieldsLabelFromTheFirstAnswerWithOne)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt",
        "Subject: x\r\nFrom: A (a@b.fr)\r\n\r\n  Questionnaire -|Toulouse 02|-\r\n"
        "-|2|- Repas: -|oui|-\r\n-|sans|-\r\nSur deux -|lignes\r\nsuite|- fin\r\n");
    test::EcritOctets(dossier / "b.txt",
        "From: B (b@b.fr)\r\n\r\n> Questionnaire -|Toulouse 02|-\r\n> 14-17 mai :  -|v\xe9g\xe9tarien|-\r\n");
    test::EcritOctets(dossier / "c.txt",
        "Sans exp\xc3\xa9"
        "diteur : -|x|- -|y|- -|z|- -|t|-\r\n");
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier.chemin().string());
    ASSERT_EQ(tableau.nbLignes(), 3);
    std::vector<std::string> libelles;
    for (int colonne = workflow::ColonneReference; colonne < tableau.nbColonnes(); ++colonne)
        libelles.emplace_back(tableau.libelle(colonne));
    EXPECT_EQ(libelles, (std::vector<std::string>{"Questionnaire", "14-17 mai", "Repas", "", "Sur deux"}));
    EXPECT_EQ(tableau.enTete(workflow::ColonneReference), "Référence");
    EXPECT_EQ(tableau.enTete(3), "14-17 mai");
    EXPECT_EQ(tableau.enTete(5), "Champ 4");
    EXPECT_EQ(tableau.cellule(3, 0), "Champ 2");
    EXPECT_EQ(tableau.cellule(3, 2), "végétarien");
    EXPECT_EQ(workflow::Synthese(tableau)[0].libelle, "14-17 mai");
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
    // "oui" and "Oui" are one answer.
    ASSERT_EQ(synthese[1].valeurs.size(), 2u);
    EXPECT_EQ(synthese[1].valeurs[0].texte, "oui");
    EXPECT_EQ(synthese[1].valeurs[0].nombre, 2u);

    // "4,5", "3" and "-1.5": numbers with either decimal mark.
    ASSERT_TRUE(synthese[3].statistiques);
    EXPECT_DOUBLE_EQ(synthese[3].statistiques->somme, 6);
    EXPECT_DOUBLE_EQ(synthese[3].statistiques->moyenne, 2);

    // A field that no answer labels.
    EXPECT_EQ(synthese[4].libelle, "Champ 6");
    EXPECT_EQ(synthese[4].reponses, 1u);
}

// A bar of the chart leads to the very rows it counts, whatever their blanks
// or letter case.
TEST(Synthese, RowsOfACountedAnswerAreThoseItCounts)
{
    const std::vector<std::string> cellules{
        " Oui", "OUI\t", "non", "", "\xc3\x89t\xc3\xa9", "oui", "\xc3\xa9t\xc3\xa9 "};
    workflow::TableauDepouillement tableau;
    tableau.fixeNbColonnes(4);
    tableau.fixeNbLignes(static_cast<int>(cellules.size()) + 1);
    for (std::size_t i = 0; i < cellules.size(); ++i)
        tableau.fixeCellule(3, static_cast<int>(i) + 1, cellules[i]);
    const auto valeurs = workflow::Synthese(tableau)[0].valeurs;
    ASSERT_EQ(valeurs.size(), 3u);
    const std::vector<std::vector<int>> lignes{{1, 2, 6}, {5, 7}, {3}};
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        EXPECT_EQ(workflow::LignesDeLaValeur(tableau, 3, valeurs[i].texte), lignes[i]) << valeurs[i].texte;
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

// A table of one question whose answers are `reponses`, from senders "r1",
// "r2", …
workflow::TableauDepouillement TableauDe(const std::vector<std::string>& reponses)
{
    workflow::TableauDepouillement tableau;
    tableau.fixeNbColonnes(workflow::PremiereColonneDeChamp + 1);
    tableau.fixeNbLignes(static_cast<int>(reponses.size()) + 1);
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        tableau.fixeLigne(r, {"r" + std::to_string(r), "2", "Ref", reponses[static_cast<std::size_t>(r - 1)]});
    }
    return tableau;
}

TEST(Synthese, ShortAnswersAreToldApartWithoutBlanksOrLetterCase)
{
    const auto synthese = workflow::Synthese(TableauDe({"Oui", " oui\xc2\xa0", "NON", "", "non", "Oui"}));
    ASSERT_EQ(synthese.size(), 1u);
    EXPECT_EQ(synthese[0].reponses, 5u);
    EXPECT_EQ(synthese[0].vides, 1u);
    ASSERT_EQ(synthese[0].valeurs.size(), 2u);
    EXPECT_EQ(synthese[0].valeurs[0].texte, "Oui");
    EXPECT_EQ(synthese[0].valeurs[0].nombre, 3u);
    EXPECT_TRUE(synthese[0].valeurs[0].formesDiverses);
    EXPECT_EQ(synthese[0].valeurs[1].texte, "NON");
    EXPECT_EQ(synthese[0].valeurs[1].nombre, 2u);
    EXPECT_TRUE(synthese[0].textes.empty());
}

TEST(Synthese, NumbersReadWithWordsAreCountedAndListedForChecking)
{
    const auto synthese = workflow::Synthese(TableauDe({"2", "1 \xe2\x80\x93 \xc3\xa0 confirmer", "", "deux"}));
    ASSERT_TRUE(synthese[0].statistiques);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->somme, 5);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->moyenne, 5.0 / 3);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->minimum, 1);
    ASSERT_EQ(synthese[0].aVerifier.size(), 2u);
    EXPECT_EQ(synthese[0].aVerifier[0].reponse.ligne, 2);
    EXPECT_EQ(synthese[0].aVerifier[0].reponse.expediteur, "r2");
    EXPECT_DOUBLE_EQ(synthese[0].aVerifier[0].valeur, 1);
    EXPECT_EQ(synthese[0].aVerifier[1].reponse.texte, "deux");
    EXPECT_TRUE(synthese[0].nonComptees.empty());
}

// A few answers that are no numbers leave the others summed; each is named
// with its row and sender, so that it is corrected.
TEST(Synthese, AnswersThatAreNoNumbersAreLeftOutOfMostlyNumbers)
{
    const auto synthese = workflow::Synthese(TableauDe({"2", "2 adultes", "", "3?", "4", "2024-05-14", "1"}));
    ASSERT_TRUE(synthese[0].statistiques);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->somme, 9);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->moyenne, 9.0 / 4);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->minimum, 1);
    EXPECT_DOUBLE_EQ(synthese[0].statistiques->maximum, 4);
    EXPECT_EQ(synthese[0].reponses, 6u);
    ASSERT_EQ(synthese[0].aVerifier.size(), 1u);
    EXPECT_EQ(synthese[0].aVerifier[0].reponse.texte, "2 adultes");
    ASSERT_EQ(synthese[0].nonComptees.size(), 2u);
    EXPECT_EQ(synthese[0].nonComptees[0].ligne, 4);
    EXPECT_EQ(synthese[0].nonComptees[0].expediteur, "r4");
    EXPECT_EQ(synthese[0].nonComptees[0].texte, "3?");
    EXPECT_EQ(synthese[0].nonComptees[1].texte, "2024-05-14");
    EXPECT_TRUE(synthese[0].textes.empty());
}

// Numbers are summed when they are more than half of the answers, wherever
// the others stand.
TEST(Synthese, NumbersAreSummedWhenMoreThanHalfTheAnswers)
{
    const struct {
        std::vector<std::string> reponses;
        std::size_t nonComptees;  // when summed
        bool somme;
    } cas[] = {
        {{"2", "2024-05-14", "deux"}, 1, true},
        {{"a", "b", "1", "2", "3"}, 2, true},
        {{"a", "", "1", "", "2"}, 1, true},
        {{"1", "a", "b", "2", "3"}, 2, true},
        {{"a", "b", "c", "1", "2"}, 0, false},
        {{"2", "oui", "3", "non"}, 0, false},
        {{"Sans", "avis"}, 0, false},
    };
    for (const auto& [reponses, nonComptees, somme] : cas) {
        const auto champ = workflow::Synthese(TableauDe(reponses))[0];
        EXPECT_EQ(champ.statistiques.has_value(), somme) << reponses[0] << reponses[1];
        EXPECT_EQ(champ.nonComptees.size(), nonComptees) << reponses[0] << reponses[1];
        if (!somme) {
            EXPECT_TRUE(champ.aVerifier.empty());
        }
    }
}

TEST(Synthese, ManyOrLongAnswersAreListedWithTheirRespondents)
{
    std::vector<std::string> distinctes;
    for (int i = 0; i < 5000; ++i)
        distinctes.push_back("avis " + std::to_string(i));
    distinctes.push_back(std::string(10000, 'x'));
    const auto synthese = workflow::Synthese(TableauDe(distinctes));
    EXPECT_TRUE(synthese[0].valeurs.empty());
    ASSERT_EQ(synthese[0].textes.size(), 5001u);
    EXPECT_EQ(synthese[0].textes[12].expediteur, "r13");
    EXPECT_EQ(synthese[0].textes[12].texte, "avis 12");
    EXPECT_EQ(synthese[0].textes.back().texte.size(), 10000u);
    EXPECT_EQ(synthese[0].textes.back().ligne, 5001);
}

TEST(Synthese, ALargeWideTableIsSummarisedWhole)
{
    workflow::TableauDepouillement tableau;
    constexpr int Colonnes = workflow::ColonneDuChamp(128) + 1;
    constexpr int Lignes = 100000;
    tableau.fixeNbColonnes(Colonnes);
    tableau.fixeNbLignes(Lignes + 1);
    for (int r = 1; r <= Lignes; ++r) {
        tableau.fixeCellule(workflow::ColonneReference, r, "Ref");
        tableau.fixeCellule(workflow::PremiereColonneDeChamp, r, std::to_string(r % 7));
        tableau.fixeCellule(Colonnes - 1, r, r % 2 ? "oui" : "non");
    }
    const auto synthese = workflow::Synthese(tableau);
    ASSERT_EQ(synthese.size(), 127u);
    ASSERT_TRUE(synthese.front().statistiques);
    EXPECT_DOUBLE_EQ(synthese.front().statistiques->maximum, 6);
    EXPECT_EQ(synthese[1].vides, static_cast<std::size_t>(Lignes));
    EXPECT_EQ(synthese.back().libelle, "Champ 128");
    ASSERT_EQ(synthese.back().valeurs.size(), 2u);
    EXPECT_EQ(synthese.back().valeurs[0].nombre, static_cast<std::size_t>(Lignes / 2));
}

TEST(Synthese, TextListsAnswersToCheckAndFreeTextUnderTheirField)
{
    workflow::SyntheseChamp champ;
    champ.libelle = "Nombre";
    champ.reponses = 1;
    champ.statistiques = workflow::Statistiques{2, 2, 2, 2};
    champ.aVerifier = {{{1, "Alice (a@b.fr)", "2 (peut-\xc3\xaatre 3)"}, 2}};
    champ.nonComptees = {{2, "Bob (b@b.fr)", "3?"}};
    workflow::SyntheseChamp libre;
    libre.libelle = "Remarque";
    libre.reponses = 1;
    libre.textes = {{1, "Alice (a@b.fr)", std::string(300, 'y')}};
    const auto lignes = workflow::SyntheseEnTexte({champ, libre});
    ASSERT_EQ(lignes.size(), 7u);
    EXPECT_EQ(lignes[2], "  " + workflow::messages::AVerifier("Alice (a@b.fr)", "2 (peut-\xc3\xaatre 3)", "2"));
    EXPECT_EQ(lignes[3], "  1 r\xc3\xa9ponse n'est pas un nombre : la somme et la moyenne ne la comptent pas.");
    EXPECT_EQ(lignes[4],
        "  non compt\xc3\xa9"
        "e : \xc2\xab 3? \xc2\xbb (Bob (b@b.fr))");
    EXPECT_EQ(lignes[6], "  Alice (a@b.fr) : " + std::string(300, 'y'));
    // A long answer does not widen the aligned lines.
    EXPECT_LT(lignes[5].size(), 40u);
}

}  // namespace
