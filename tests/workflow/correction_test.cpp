#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"
#include "workflow/correction.h"
#include "workflow/erreurs.h"

namespace {

using workflow::Correction;
using workflow::ErreurFichier;
using workflow::TableauDepouillement;
using Cellules = std::vector<std::string>;

std::string Reponse(const std::string& expediteur, const std::string& champs)
{
    return "From: " + expediteur + "\r\nSubject: Re: sortie\r\n\r\n" + champs + "\r\n";
}

// A reference folder of answer text files and the table a tally of it gives.
class CorrectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ecrisReponse("alice@exemple.fr", "-|Toulouse 02|- -|2|- -|oui|-");
        ecrisReponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|non|-");
        tableau.fixeDossier(dossier.chemin().string());
        tableau.fixeNbColonnes(5);
        tableau.fixeNbLignes(3);
        fixeLigne(0, {"Expéditeur", "Nombre de champs", "Référence", "Champ 2", "Champ 3"});
        fixeLigne(1, {"alice@exemple.fr", "3", "Toulouse 02", "2", "oui"});
        fixeLigne(2, {"bob@exemple.fr", "3", "Toulouse 02", "1", "non"});
    }

    void ecrisReponse(const std::string& expediteur, const std::string& champs)
    {
        test::EcritOctets(dossier / (expediteur + ".txt"), Reponse(expediteur, champs));
    }
    void fixeLigne(int ligne, const Cellules& cellules)
    {
        tableau.fixeLigne(ligne, std::vector<std::string_view>(cellules.begin(), cellules.end()));
    }
    Cellules ligne(int numero) const
    {
        Cellules cellules;
        for (int c = 0; c < tableau.nbColonnes(); ++c)
            cellules.emplace_back(tableau.cellule(c, numero));
        return cellules;
    }
    std::vector<std::string> fichiers() const
    {
        std::vector<std::string> noms;
        for (const auto& entree : std::filesystem::directory_iterator(dossier.chemin()))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    void enregistre(const std::string& octets)
    {
        correction.enregistre(tableau, octets);
        correction.renomme();
    }

    test::DossierTemporaire dossier;
    TableauDepouillement tableau;
    Correction correction;
};

TEST_F(CorrectionTest, CorrectedFieldRewritesTheRowOnly)
{
    EXPECT_EQ(correction.ouvre(tableau, 1), Reponse("alice@exemple.fr", "-|Toulouse 02|- -|2|- -|oui|-"));
    enregistre(Reponse("alice@exemple.fr", "-|Toulouse 02|- -|3|- -|oui|-"));
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "3", "Toulouse 02", "3", "oui"}));
    EXPECT_EQ(ligne(2), (Cellules{"bob@exemple.fr", "3", "Toulouse 02", "1", "non"}));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.txt"}));
}

TEST_F(CorrectionTest, FewerFieldsEmptyTheTrailingCellsAndKeepTheColumns)
{
    correction.ouvre(tableau, 1);
    enregistre(Reponse("alice@exemple.fr", "-|Toulouse 02|- 2 -|oui|-"));
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "2", "Toulouse 02", "oui", ""}));
    EXPECT_EQ(tableau.nbColonnes(), 5);
    EXPECT_EQ(tableau.cellule(4, 0), "Champ 3");
}

TEST_F(CorrectionTest, MoreFieldsAddColumnsWithoutHeaders)
{
    correction.ouvre(tableau, 2);
    enregistre(Reponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|non|- -|a|- -|b|-"));
    EXPECT_EQ(tableau.nbColonnes(), 7);
    EXPECT_EQ(ligne(2), (Cellules{"bob@exemple.fr", "5", "Toulouse 02", "1", "non", "a", "b"}));
    EXPECT_EQ(tableau.cellule(5, 0), "");
    EXPECT_EQ(tableau.cellule(6, 0), "");
}

TEST_F(CorrectionTest, SenderWithoutFieldsKeepsSenderAndCountZero)
{
    correction.ouvre(tableau, 1);
    enregistre(Reponse("alice@exemple.fr", "plus rien"));
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "0", "", "", ""}));
}

TEST_F(CorrectionTest, DeletedSenderLineEmptiesTheRowAndKeepsTheName)
{
    correction.ouvre(tableau, 1);
    enregistre("-|Toulouse 02|- -|2|- -|oui|-");
    EXPECT_EQ(ligne(1), (Cellules{"", "", "", "", ""}));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.txt"}));
}

struct CasRenommage {
    const char* nom;
    std::string nouvelExpediteur;
    std::string nouveauFichier;
};

class RenommageTest : public CorrectionTest, public testing::WithParamInterface<CasRenommage> {};

TEST_P(RenommageTest, ChangedSenderRenamesTheFile)
{
    correction.ouvre(tableau, 1);
    const std::string texte = Reponse(GetParam().nouvelExpediteur, "-|Toulouse 02|- -|2|- -|oui|-");
    enregistre(texte);
    std::vector<std::string> attendus{"bob@exemple.fr.txt", GetParam().nouveauFichier};
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(fichiers(), attendus);
    EXPECT_EQ(test::LitOctets(dossier / GetParam().nouveauFichier), texte);
    EXPECT_EQ(ligne(1)[0], GetParam().nouveauFichier.substr(0, GetParam().nouveauFichier.size() - 4));
}

INSTANTIATE_TEST_SUITE_P(Correction, RenommageTest, testing::Values(
    CasRenommage{"NewAddress", "alice.martin@exemple.fr", "alice.martin@exemple.fr.txt"},
    CasRenommage{"LetterCaseOnly", "Alice@exemple.fr", "Alice@exemple.fr.txt"},
    CasRenommage{"CleanedName", "\"Alice\" <alice@exemple.fr>", "Alice (alice@exemple.fr).txt"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(CorrectionTest, RenamingOntoAnotherAnswerKeepsBoth)
{
    correction.ouvre(tableau, 1);
    const std::string texte = Reponse("bob@exemple.fr", "-|Toulouse 02|- -|2|- -|oui|-");
    correction.enregistre(tableau, texte);
    try {
        correction.renomme();
        FAIL() << "the rename must be refused";
    } catch (const ErreurFichier& erreur) {
        EXPECT_EQ(std::string(erreur.what()), "Unable to create file \"" + (dossier / "bob@exemple.fr.txt") + "\"");
    }
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), texte);
    EXPECT_EQ(test::LitOctets(dossier / "bob@exemple.fr.txt"), Reponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|non|-"));
    EXPECT_EQ(ligne(1)[0], "bob@exemple.fr");
    // The editor's next save still goes to the file that was opened.
    enregistre(Reponse("alice@exemple.fr", "-|Toulouse 02|-"));
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "1", "Toulouse 02", "", ""}));
}

TEST_F(CorrectionTest, OpenAndSaveWithoutEditKeepsBytesAndRow)
{
    const std::string octets = "From: alice@exemple.fr\r\n-|Toulouse 02|- -|\xe9t\xe9|- -|oui|-\r\n\xff";
    test::EcritOctets(dossier / "alice@exemple.fr.txt", octets);
    fixeLigne(1, {"alice@exemple.fr", "3", "Toulouse 02", "\xe9t\xe9", "oui"});
    enregistre(correction.ouvre(tableau, 1));
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), octets);
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "3", "Toulouse 02", "\xe9t\xe9", "oui"}));
}

TEST_F(CorrectionTest, SaveGoesToTheOpenedRowWhateverIsSelectedSince)
{
    correction.ouvre(tableau, 2);
    enregistre(Reponse("bob@exemple.fr", "-|Toulouse 02|- -|4|- -|non|-"));
    EXPECT_EQ(correction.ligne(), 2);
    EXPECT_EQ(ligne(1)[3], "2");
    EXPECT_EQ(ligne(2)[3], "4");
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), Reponse("alice@exemple.fr", "-|Toulouse 02|- -|2|- -|oui|-"));
}

TEST_F(CorrectionTest, SaveIsRefusedWithoutOpeningOrAfterANewTally)
{
    EXPECT_THROW(correction.enregistre(tableau, "From: x\r\n-|y|-"), ErreurFichier);
    correction.ouvre(tableau, 1);
    tableau.nouvelleGeneration();
    EXPECT_THROW(correction.enregistre(tableau, "From: x\r\n-|y|-"), ErreurFichier);
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.txt"}));
    EXPECT_EQ(ligne(1)[0], "alice@exemple.fr");
}

TEST_F(CorrectionTest, AnswerListedWithCapitalExtensionIsCorrectedUnderItsName)
{
    std::filesystem::rename(dossier / "bob@exemple.fr.txt", dossier / "bob@exemple.fr.TXT");
    EXPECT_EQ(correction.ouvre(tableau, 2), Reponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|non|-"));
    enregistre(Reponse("bob@exemple.fr", "-|Toulouse 02|- -|2|- -|non|-"));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.TXT"}));
    EXPECT_EQ(ligne(2)[3], "2");
    enregistre(Reponse("robert@exemple.fr", "-|Toulouse 02|- -|2|- -|non|-"));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "robert@exemple.fr.txt"}));
}

TEST_F(CorrectionTest, OpeningTheHeaderRowOrAMissingFileFails)
{
    try {
        correction.ouvre(tableau, 0);
        FAIL() << "Expéditeur.txt does not exist";
    } catch (const ErreurFichier& erreur) {
        EXPECT_EQ(std::string(erreur.what()), "Unable to open file \"" + (dossier / "Expéditeur.txt") + "\"");
    }
    EXPECT_FALSE(correction.ligne().has_value());
}

TEST_F(CorrectionTest, FailedWriteKeepsThePreviousContentAndTheRow)
{
    const std::string avant = test::LitOctets(dossier / "alice@exemple.fr.txt");
    correction.ouvre(tableau, 1);
    {
        test::LimiteTailleFichiers limite(8);
        try {
            correction.enregistre(tableau, Reponse("alice@exemple.fr", "-|Toulouse 02|- -|9|- -|oui|-"));
            FAIL() << "the write must fail";
        } catch (const ErreurFichier& erreur) {
            EXPECT_EQ(std::string(erreur.what()), "Stream write error");
        }
    }
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), avant);
    EXPECT_EQ(ligne(1)[3], "2");
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.txt"}));
}

TEST_F(CorrectionTest, VanishedFolderReportsTheFileThatCannotBeCreated)
{
    correction.ouvre(tableau, 1);
    std::filesystem::remove_all(dossier.chemin());
    try {
        correction.enregistre(tableau, "From: x\r\n-|y|-");
        FAIL() << "the folder is gone";
    } catch (const ErreurFichier& erreur) {
        EXPECT_EQ(std::string(erreur.what()), "Unable to create file \"" + (dossier / "alice@exemple.fr.txt") + "\"");
    }
    EXPECT_EQ(ligne(1)[3], "2");
}

} // namespace
