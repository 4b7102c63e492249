// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "support/limite_taille.h"
#include "workflow/correction.h"
#include "workflow/depouillement.h"
#include "workflow/erreurs.h"
#include "workflow/messages_correction.h"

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
        depouille();
        EXPECT_EQ(ligne(0), (Cellules{"Expéditeur", "Nombre de champs", "Référence", "Champ 2", "Champ 3"}));
        EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "3", "Toulouse 02", "2", "oui"}));
        EXPECT_EQ(ligne(2), (Cellules{"bob@exemple.fr", "3", "Toulouse 02", "1", "non"}));
    }

    void depouille() { workflow::Depouille(tableau, dossier.chemin().string()); }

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
        correction.renomme(tableau);
    }
    // The text of the error that `action` throws.
    template <typename Action> static std::string Erreur(Action action)
    {
        try {
            action();
        } catch (const ErreurFichier& erreur) {
            return erreur.what();
        }
        return "(no error)";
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

INSTANTIATE_TEST_SUITE_P(Correction, RenommageTest,
    testing::Values(CasRenommage{"NewAddress", "alice.martin@exemple.fr", "alice.martin@exemple.fr.txt"},
        CasRenommage{"LetterCaseOnly", "Alice@exemple.fr", "Alice@exemple.fr.txt"},
        CasRenommage{"CleanedName", "\"Alice\" <alice@exemple.fr>", "Alice (alice@exemple.fr).txt"}),
    test::NomDuCas<CasRenommage>);

struct CasCollision {
    const char* nom;
    std::string fichierPris;  // the other answer's file, as it stands
    std::string nouvelExpediteur;
};

class CollisionTest : public CorrectionTest, public testing::WithParamInterface<CasCollision> {};

// Saving would give the file the name of another answer: nothing is written
// and the row keeps its file and values.
TEST_P(CollisionTest, SenderOfAnotherAnswerIsRefusedBeforeWriting)
{
    std::filesystem::rename(dossier / "bob@exemple.fr.txt", dossier / GetParam().fichierPris);
    depouille();
    const std::string alice = test::LitOctets(dossier / "alice@exemple.fr.txt");
    const std::string bob = test::LitOctets(dossier / GetParam().fichierPris);
    const Cellules ligneAlice = ligne(1);
    correction.ouvre(tableau, 1);
    const std::string texte = Reponse(GetParam().nouvelExpediteur, "-|Toulouse 02|- -|2|- -|oui|-");
    const std::string repondant = GetParam().fichierPris.substr(0, GetParam().fichierPris.size() - 4);
    EXPECT_EQ(Erreur([&] { correction.enregistre(tableau, texte); }),
        workflow::messages::ExpediteurDejaPris(repondant, dossier / GetParam().fichierPris));
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), alice);
    EXPECT_EQ(test::LitOctets(dossier / GetParam().fichierPris), bob);
    EXPECT_EQ(ligne(1), ligneAlice);
    EXPECT_EQ(tableau.fichier(1), "alice@exemple.fr.txt");
    EXPECT_EQ(fichiers().size(), 2u);
    // The editor's next save still goes to the file that was opened.
    enregistre(Reponse("alice@exemple.fr", "-|Toulouse 02|-"));
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "1", "Toulouse 02", "", ""}));
    EXPECT_EQ(test::LitOctets(dossier / GetParam().fichierPris), bob);
    EXPECT_EQ(correction.ouvre(tableau, 1), Reponse("alice@exemple.fr", "-|Toulouse 02|-"));
}

INSTANTIATE_TEST_SUITE_P(Correction, CollisionTest,
    testing::Values(CasCollision{"SameName", "bob@exemple.fr.txt", "bob@exemple.fr"},
        CasCollision{"OtherLetterCase", "bob@exemple.fr.txt", "Bob@Exemple.fr"},
        CasCollision{"CapitalExtension", "bob@exemple.fr.TXT", "bob@exemple.fr"},
        CasCollision{"CleanedName", "Bob (bob@exemple.fr).txt", "\"Bob\" <bob@exemple.fr>"}),
    test::NomDuCas<CasCollision>);

struct CasAdresse {
    const char* nom;
    std::string nouvelExpediteur;
    bool sansAdresse;  // else the address is bob's
};

class AdresseTest : public CorrectionTest, public testing::WithParamInterface<CasAdresse> {};

// A sender is a person's address: a corrected sender that gives another file
// name but the address of another row, or no address at all, would put the
// answer under someone else or under nobody. Nothing is written.
TEST_P(AdresseTest, SenderWithoutAddressOrWithAnotherRowsAddressIsRefusedBeforeWriting)
{
    const std::string alice = test::LitOctets(dossier / "alice@exemple.fr.txt");
    const Cellules ligneAlice = ligne(1);
    correction.ouvre(tableau, 1);
    const std::string attendu = GetParam().sansAdresse
        ? std::string(workflow::messages::ExpediteurSansAdresse)
        : workflow::messages::AdresseDejaPrise("bob@exemple.fr", "bob@exemple.fr", dossier / "bob@exemple.fr.txt");
    EXPECT_EQ(Erreur([&] {
        correction.enregistre(tableau, Reponse(GetParam().nouvelExpediteur, "-|Toulouse 02|- -|2|- -|oui|-"));
    }),
        attendu);
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), alice);
    EXPECT_EQ(ligne(1), ligneAlice);
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Correction, AdresseTest,
    testing::Values(CasAdresse{"AnotherRowsAddress", "Bob Dupont <bob@exemple.fr>", false},
        CasAdresse{"AnotherRowsAddressInOtherCase", "bob <BOB@Exemple.FR>", false},
        CasAdresse{"NameWithoutAddress", "Alice Martin", true}, CasAdresse{"AtSignAlone", "Alice @ Martin", true}),
    test::NomDuCas<CasAdresse>);

TEST_F(CorrectionTest, OpenAndSaveWithoutEditKeepsBytesAndRow)
{
    const std::string octets = "From: alice@exemple.fr\r\n-|Toulouse 02|- -|\xe9t\xe9|- -|oui|-\r\n\xff";
    test::EcritOctets(dossier / "alice@exemple.fr.txt", octets);
    fixeLigne(1, {"alice@exemple.fr", "3", "Toulouse 02", "\xe9t\xe9", "oui"});
    enregistre(correction.ouvre(tableau, 1));
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), octets);
    // The row reads the Windows-1252 answer as UTF-8.
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "3", "Toulouse 02", "été", "oui"}));
}

TEST_F(CorrectionTest, SaveGoesToTheOpenedRowWhateverIsSelectedSince)
{
    correction.ouvre(tableau, 2);
    enregistre(Reponse("bob@exemple.fr", "-|Toulouse 02|- -|4|- -|non|-"));
    EXPECT_EQ(correction.ligne(), 2);
    EXPECT_EQ(ligne(1)[3], "2");
    EXPECT_EQ(ligne(2)[3], "4");
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"),
        Reponse("alice@exemple.fr", "-|Toulouse 02|- -|2|- -|oui|-"));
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

// The window tallies into a table of the job's own, which then replaces the
// table the correction was opened from.
TEST_F(CorrectionTest, SaveIsRefusedAfterATallyIntoAnotherTable)
{
    correction.ouvre(tableau, 1);
    TableauDepouillement nouveau;
    workflow::Depouille(nouveau, dossier.chemin().string());
    tableau = std::move(nouveau);
    EXPECT_THROW(correction.enregistre(tableau, "From: x\r\n-|y|-"), ErreurFichier);
    EXPECT_EQ(ligne(1)[0], "alice@exemple.fr");
}

TEST_F(CorrectionTest, AnswerListedWithCapitalExtensionIsCorrectedUnderItsName)
{
    std::filesystem::rename(dossier / "bob@exemple.fr.txt", dossier / "bob@exemple.fr.TXT");
    depouille();
    EXPECT_EQ(correction.ouvre(tableau, 2), Reponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|non|-"));
    enregistre(Reponse("bob@exemple.fr", "-|Toulouse 02|- -|2|- -|non|-"));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "bob@exemple.fr.TXT"}));
    EXPECT_EQ(ligne(2)[3], "2");
    enregistre(Reponse("robert@exemple.fr", "-|Toulouse 02|- -|2|- -|non|-"));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "robert@exemple.fr.txt"}));
}

TEST_F(CorrectionTest, OpeningTheHeaderRowAsksForAnAnswer)
{
    const std::string attendu = workflow::messages::OuvertureImpossible(dossier / "Expéditeur.txt") + "\n"
        + std::string(workflow::messages::ChoisissezUneReponse);
    EXPECT_EQ(Erreur([&] { correction.ouvre(tableau, 0); }), attendu);
    EXPECT_FALSE(correction.ligne().has_value());
    // A tally without any answer leaves only the header row to open.
    std::filesystem::remove(dossier / "alice@exemple.fr.txt");
    std::filesystem::remove(dossier / "bob@exemple.fr.txt");
    depouille();
    EXPECT_EQ(Erreur([&] { correction.ouvre(tableau, 0); }), attendu);
    EXPECT_EQ(Erreur([&] { correction.ouvre(tableau, 1); }).substr(0, 30), "Impossible d'ouvrir le fichier");
}

TEST_F(CorrectionTest, OpeningAnAnswerWhoseFileIsGoneSaysToTallyAgain)
{
    std::filesystem::remove(dossier / "bob@exemple.fr.txt");
    EXPECT_EQ(Erreur([&] { correction.ouvre(tableau, 2); }),
        workflow::messages::OuvertureImpossible(dossier / "bob@exemple.fr.txt") + "\n"
            + std::string(workflow::messages::ReponseDeplacee));
}

// The sender cell says nothing of where the answer is: the row's file does.
TEST_F(CorrectionTest, RowOpensTheFileItWasReadFromWhateverItsSender)
{
    std::filesystem::rename(dossier / "bob@exemple.fr.txt", dossier / "copie de bob.txt");
    test::EcritOctets(dossier / "alice@exemple.fr.txt", Reponse("bob@exemple.fr", "-|Toulouse 02|- -|5|-"));
    depouille();
    EXPECT_EQ(ligne(1), (Cellules{"bob@exemple.fr", "2", "Toulouse 02", "5", ""}));
    EXPECT_EQ(correction.ouvre(tableau, 1), Reponse("bob@exemple.fr", "-|Toulouse 02|- -|5|-"));
    EXPECT_EQ(correction.ouvre(tableau, 2), Reponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|non|-"));
    // Saved with its sender unchanged, the file keeps its name.
    enregistre(Reponse("bob@exemple.fr", "-|Toulouse 02|- -|1|- -|oui|-"));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"alice@exemple.fr.txt", "copie de bob.txt"}));
    EXPECT_EQ(ligne(2)[4], "oui");
}

TEST_F(CorrectionTest, RenameThatFailsLeavesTheRowOnItsFile)
{
    std::filesystem::create_directory(dossier / "robert@exemple.fr.txt");
    correction.ouvre(tableau, 2);
    const std::string texte = Reponse("robert@exemple.fr", "-|Toulouse 02|- -|1|- -|non|-");
    correction.enregistre(tableau, texte);
    EXPECT_EQ(Erreur([&] { correction.renomme(tableau); }),
        workflow::messages::CreationImpossible(dossier / "robert@exemple.fr.txt") + "\n"
            + workflow::messages::GardeSonNom(dossier / "bob@exemple.fr.txt"));
    EXPECT_EQ(ligne(2)[0], "robert@exemple.fr");
    EXPECT_EQ(tableau.fichier(2), "bob@exemple.fr.txt");
    EXPECT_EQ(correction.ouvre(tableau, 2), texte);
}

struct CasSautDeLigne {
    const char* nom;
    std::string editeur;
};

class SautDeLigneTest : public CorrectionTest, public testing::WithParamInterface<CasSautDeLigne> {};

// The editor holds a line break as a paragraph, or as Shift+Enter's line
// separator: the file gets CR LF, or the extraction would see one line.
TEST_P(SautDeLigneTest, EveryLineBreakIsSavedAsCrLf)
{
    correction.ouvre(tableau, 1);
    enregistre(GetParam().editeur);
    EXPECT_EQ(
        test::LitOctets(dossier / "alice@exemple.fr.txt"), "From: alice@exemple.fr\r\n-|Toulouse 02|-\r\n-|7|-\r\n");
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "2", "Toulouse 02", "7", ""}));
}

INSTANTIATE_TEST_SUITE_P(Correction, SautDeLigneTest,
    testing::Values(CasSautDeLigne{"CrLf", "From: alice@exemple.fr\r\n-|Toulouse 02|-\r\n-|7|-\r\n"},
        CasSautDeLigne{"Paragraph", "From: alice@exemple.fr\n-|Toulouse 02|-\n-|7|-\n"},
        CasSautDeLigne{"LoneCr", "From: alice@exemple.fr\r-|Toulouse 02|-\r-|7|-\r"},
        CasSautDeLigne{"LineSeparator", "From: alice@exemple.fr\xE2\x80\xA8-|Toulouse 02|-\n-|7|-\xE2\x80\xA8"},
        CasSautDeLigne{"ParagraphSeparator", "From: alice@exemple.fr\xE2\x80\xA9-|Toulouse 02|-\xE2\x80\xA9-|7|-\r\n"}),
    test::NomDuCas<CasSautDeLigne>);

TEST(SautsDeLigne, LeaveEverythingElseAsItIs)
{
    EXPECT_EQ(workflow::SautsDeLigneCRLF(""), "");
    EXPECT_EQ(workflow::SautsDeLigneCRLF("\n\r\n\r\r\n"), "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(workflow::SautsDeLigneCRLF("\xE2\x80\xA7\xE2\x80\xAA\xC2\xA0\xE2\x80"),
        "\xE2\x80\xA7\xE2\x80\xAA\xC2\xA0\xE2\x80");
}

TEST_F(CorrectionTest, ReadOnlyAnswerIsNotReplaced)
{
    const std::string avant = test::LitOctets(dossier / "alice@exemple.fr.txt");
    std::filesystem::permissions(dossier / "alice@exemple.fr.txt", std::filesystem::perms::owner_read);
    correction.ouvre(tableau, 1);
    EXPECT_EQ(Erreur([&] { correction.enregistre(tableau, Reponse("alice@exemple.fr", "-|Toulouse 02|-")); }),
        workflow::messages::CreationImpossible(dossier / "alice@exemple.fr.txt") + "\n"
            + std::string(workflow::messages::FichierEnLectureSeule));
    EXPECT_EQ(test::LitOctets(dossier / "alice@exemple.fr.txt"), avant);
    EXPECT_EQ(ligne(1)[3], "2");
    EXPECT_EQ(
        std::filesystem::status(dossier / "alice@exemple.fr.txt").permissions(), std::filesystem::perms::owner_read);
}

TEST_F(CorrectionTest, SavingThroughASymbolicLinkKeepsTheLinkAndTheRights)
{
    std::filesystem::create_directory(dossier / "ailleurs");
    std::filesystem::rename(dossier / "bob@exemple.fr.txt", dossier / "ailleurs/bob.txt");
    std::filesystem::create_symlink("ailleurs/bob.txt", dossier / "bob@exemple.fr.txt");
    const auto droits
        = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read;
    std::filesystem::permissions(dossier / "ailleurs/bob.txt", droits);
    correction.ouvre(tableau, 2);
    const std::string texte = Reponse("bob@exemple.fr", "-|Toulouse 02|- -|8|-");
    enregistre(texte);
    EXPECT_TRUE(std::filesystem::is_symlink(dossier / "bob@exemple.fr.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "ailleurs/bob.txt"), texte);
    EXPECT_EQ(std::filesystem::status(dossier / "ailleurs/bob.txt").permissions(), droits);
    EXPECT_EQ(ligne(2)[3], "8");
}

// An answer collected from a Latin-1 message: its letters show in the editor
// and survive an edit elsewhere in the text, written in UTF-8.
TEST_F(CorrectionTest, LettersThatAreNotUtf8AreReadAsWindows1252)
{
    test::EcritOctets(
        dossier / "alice@exemple.fr.txt", "From: alice@exemple.fr\r\n-|Toulouse 02|- -|v\xe9g\xe9tarien|- -|oui|-\r\n");
    const std::string texte = correction.ouvre(tableau, 1);
    EXPECT_EQ(texte, "From: alice@exemple.fr\r\n-|Toulouse 02|- -|v\xc3\xa9g\xc3\xa9tarien|- -|oui|-\r\n");
    std::string modifie = texte;
    modifie.replace(modifie.find("oui"), 3, "non");
    enregistre(modifie);
    const std::string ecrit = test::LitOctets(dossier / "alice@exemple.fr.txt");
    EXPECT_EQ(ecrit, modifie);
    EXPECT_EQ(ecrit.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(ligne(1), (Cellules{"alice@exemple.fr", "3", "Toulouse 02", "v\xc3\xa9g\xc3\xa9tarien", "non"}));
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
            EXPECT_EQ(std::string(erreur.what()), workflow::messages::EcritureInterrompue);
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
        correction.enregistre(tableau, "From: x@exemple.fr\r\n-|y|-");
        FAIL() << "the folder is gone";
    } catch (const ErreurFichier& erreur) {
        EXPECT_EQ(std::string(erreur.what()),
            "Impossible d'écrire le fichier « " + (dossier / "alice@exemple.fr.txt") + " ».");
    }
    EXPECT_EQ(ligne(1)[3], "2");
}

// ---- long random sequences of what a user does ----

// A small folder of respondents, driven through random opens, edits, saves,
// sender changes (fresh, colliding, letter case only), abandons and tallies.
// After every step each respondent's file exists, holds the text saved last
// and is reached from exactly one row.
class SequenceAleatoire : public testing::Test {
protected:
    struct Repondant {
        std::string expediteur;
        std::string valeur;
    };
    struct Editeur {
        std::string expediteur;
        std::string valeur;
        std::string saut;
    };

    static std::string Texte(const Editeur& e)
    {
        return "From: " + e.expediteur + e.saut + "-|Ref|- -|" + e.valeur + "|-" + e.saut;
    }
    static std::string Minuscules(std::string texte)
    {
        for (char& c : texte)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return texte;
    }
    std::string Fichier(const Repondant& r) const { return dossier / (r.expediteur + ".txt"); }

    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            repondants.push_back({"r" + std::to_string(i) + "@ex.fr", "v" + std::to_string(i)});
            test::EcritOctets(
                Fichier(repondants.back()), Texte({repondants.back().expediteur, repondants.back().valeur, "\r\n"}));
        }
        depouille();
    }
    void depouille()
    {
        workflow::Depouille(tableau, dossier.chemin().string());
        valide = false;
    }

    void ouvre(int ligne)
    {
        const bool reponse = ligne >= 1 && ligne < tableau.nbLignes();
        std::string texte;
        try {
            texte = correction.ouvre(tableau, ligne);
        } catch (const ErreurFichier&) {
            EXPECT_FALSE(reponse) << "row " << ligne;
            return;
        }
        ASSERT_TRUE(reponse) << "row " << ligne;
        ouvert = -1;
        for (std::size_t i = 0; i < repondants.size(); ++i)
            if (tableau.fichier(ligne) == repondants[i].expediteur + ".txt")
                ouvert = static_cast<int>(i);
        ASSERT_GE(ouvert, 0);
        const Repondant& r = repondants[static_cast<std::size_t>(ouvert)];
        editeur = {r.expediteur, r.valeur, "\r\n"};
        EXPECT_EQ(texte, Texte(editeur));
        valide = true;
    }

    void changeExpediteur(std::mt19937& hasard)
    {
        const Repondant& autre = repondants[hasard() % repondants.size()];
        switch (hasard() % 3) {
        case 0:
            editeur.expediteur = "n" + std::to_string(++nouveaux) + "@ex.fr";
            break;
        case 1:
            editeur.expediteur = autre.expediteur;
            break;
        default:
            editeur.expediteur[0] = std::isupper(static_cast<unsigned char>(editeur.expediteur[0]))
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(editeur.expediteur[0])))
                : static_cast<char>(std::toupper(static_cast<unsigned char>(editeur.expediteur[0])));
        }
    }

    void enregistre()
    {
        bool refuse = ouvert < 0 || !valide;
        if (!refuse) {
            const Repondant& r = repondants[static_cast<std::size_t>(ouvert)];
            for (std::size_t i = 0; i < repondants.size(); ++i)
                if (static_cast<int>(i) != ouvert && editeur.expediteur != r.expediteur
                    && Minuscules(repondants[i].expediteur) == Minuscules(editeur.expediteur))
                    refuse = true;
        }
        try {
            correction.enregistre(tableau, Texte(editeur));
            correction.renomme(tableau);
        } catch (const ErreurFichier& erreur) {
            EXPECT_TRUE(refuse) << erreur.what();
            ++refus;
            return;
        }
        ASSERT_FALSE(refuse);
        Repondant& r = repondants[static_cast<std::size_t>(ouvert)];
        renommages += r.expediteur != editeur.expediteur;
        casseSeule += r.expediteur != editeur.expediteur && Minuscules(r.expediteur) == Minuscules(editeur.expediteur);
        r = {editeur.expediteur, editeur.valeur};
    }

    void verifie()
    {
        std::size_t presents = 0;
        for (const auto& entree : std::filesystem::directory_iterator(dossier.chemin()))
            presents += entree.is_regular_file();
        EXPECT_EQ(presents, repondants.size());
        for (const Repondant& r : repondants) {
            EXPECT_EQ(test::LitOctets(Fichier(r)), Texte({r.expediteur, r.valeur, "\r\n"})) << r.expediteur;
            int lignes = 0;
            for (int l = 0; l < tableau.nbLignes(); ++l)
                lignes += tableau.fichier(l) == r.expediteur + ".txt";
            EXPECT_EQ(lignes, 1) << r.expediteur;
        }
    }

    test::DossierTemporaire dossier;
    TableauDepouillement tableau;
    Correction correction;
    std::vector<Repondant> repondants;
    Editeur editeur{"personne", "", "\r\n"};
    int ouvert = -1;
    bool valide = false;
    int nouveaux = 0;
    int refus = 0;
    int renommages = 0;
    int casseSeule = 0;
};

TEST_F(SequenceAleatoire, NoAnswerIsEverLostOrReachedTwice)
{
    std::mt19937 hasard(20240614);
    const char* const sauts[] = {"\r\n", "\n", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    for (int pas = 0; pas < 400 && !HasFailure(); ++pas) {
        const unsigned action = hasard() % 7;
        SCOPED_TRACE("step " + std::to_string(pas) + ", action " + std::to_string(action));
        switch (action) {
        case 0:
            ouvre(static_cast<int>(hasard() % static_cast<unsigned>(tableau.nbLignes() + 1)));
            break;
        case 1:
            editeur.valeur = "w" + std::to_string(hasard() % 100);
            break;
        case 2:
            changeExpediteur(hasard);
            break;
        case 3:
            editeur.saut = sauts[hasard() % 4];
            break;
        case 4:
            enregistre();
            break;
        case 5:
            break;  // abandon: the editor keeps its text, nothing else happens
        default:
            depouille();
        }
        verifie();
    }
    // The sequence went through every road.
    EXPECT_GT(refus, 0);
    EXPECT_GT(renommages, casseSeule);
    EXPECT_GT(casseSeule, 0);
}

}  // namespace
