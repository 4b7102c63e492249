// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "esd/windows1252.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "workflow/depouillement.h"
#include "workflow/listing.h"
#include "workflow/tableau.h"

namespace {

using workflow::TableauDepouillement;
using Cellules = std::vector<std::string>;

// The returned string is also compared with tableau.dossier(), so a caller must hand the table
// this exact text.
std::string Cas(const std::string& nom)
{
    return test::Fixture("workflow/depouillement/" + nom);
}

// cellule() takes the column first and the row second. The result has one entry per column, empty
// cells included, so comparing it with a literal list also checks the width of the table.
Cellules Ligne(const TableauDepouillement& tableau, int ligne)
{
    Cellules cellules;
    for (int c = 0; c < tableau.nbColonnes(); ++c)
        cellules.emplace_back(tableau.cellule(c, ligne));
    return cellules;
}

// These three headings stay even when no answer gives a row. The first field of an answer goes
// under the third one, which is why the numbered headings begin at "Champ 2".
const Cellules EnTetesFixes{"Expéditeur", "Nombre de champs", "Référence"};

TEST(Depouillement, RowsFollowTheCaseBlindOrderOfTheNames)
{
    TableauDepouillement tableau;
    workflow::Depouille(tableau, Cas("ordre"));
    ASSERT_EQ(tableau.nbLignes(), 5);
    EXPECT_EQ(Ligne(tableau, 0), (Cellules{"Expéditeur", "Nombre de champs", "Référence", "Champ 2"}));
    // ".txt" is a name like any other here: a dot does not hide a file.
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"Point (p@exemple.fr)", "2", "Ref 1", "sans nom"}));
    EXPECT_EQ(Ligne(tableau, 2), (Cellules{"Alice (a@exemple.fr)", "2", "Ref 1", "non"}));
    EXPECT_EQ(Ligne(tableau, 3), (Cellules{"Bernard (b@exemple.fr)", "2", "Ref 1", "oui"}));
    EXPECT_EQ(Ligne(tableau, 4), (Cellules{"Chloé (c@exemple.fr)", "2", "Ref 1", "peut-être"}));
    EXPECT_EQ(tableau.dossier(), Cas("ordre"));
    // Row 0 holds the headings and comes from no file, so its file name is empty; the answers
    // start at row 1.
    EXPECT_EQ(tableau.fichier(0), "");
    EXPECT_EQ(tableau.fichier(1), ".txt");
    EXPECT_EQ(tableau.fichier(2), "A.TXT");
    EXPECT_EQ(tableau.fichier(4), "c.Txt");
}

TEST(Depouillement, OnlyAnswerTextFilesWithFieldsGiveRows)
{
    // sub-folder y.txt, z.txt.bak, reponse.eml, a file without sender line,
    // one with a sender and no field, and a FIFO named like an answer.
    test::DossierTemporaire dossier;
    std::filesystem::copy(Cas("ignores"), dossier.chemin(), std::filesystem::copy_options::recursive);
    ASSERT_EQ(::mkfifo((dossier / "tube.txt").c_str(), 0600), 0);
    TableauDepouillement tableau;
    const auto resultat = workflow::Depouille(tableau, dossier.chemin().string());
    const auto& lignes = resultat.lignes;
    EXPECT_EQ(resultat.comptes.reponses, 1u);
    EXPECT_EQ(resultat.comptes.sansLigne, 2u);
    EXPECT_FALSE(resultat.comptes.interrompu || resultat.comptes.dossierAbsent);
    ASSERT_EQ(tableau.nbLignes(), 2);
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"Xavier (x@exemple.fr)", "2", "Ref 2", "retenu"}));
    // The messages area says what the table holds and names the answer text
    // files that gave no row.
    EXPECT_EQ(lignes,
        (std::vector<std::string>{"Dépouillement de « " + dossier.chemin().string() + " » : 1 réponse dans le tableau.",
            "« sans-champ.txt » : pas de ligne au tableau (aucun champ de questionnaire).",
            "« sans-expediteur.txt » : pas de ligne au tableau (aucune ligne d'expéditeur From:)."}));
}

// A listed answer file whose reading fails (here the memory file of the
// process, whose first bytes are never mapped) is named as unreadable, not
// as a file without a sender line, which would send the user looking in it.
TEST(Depouillement, AFileThatCannotBeReadIsToldAsSuch)
{
    test::DossierTemporaire dossier;
    std::filesystem::copy(Cas("ignores"), dossier.chemin(), std::filesystem::copy_options::recursive);
    std::filesystem::create_symlink("/proc/self/mem", dossier / "illisible.txt");
    TableauDepouillement tableau;
    const auto resultat = workflow::Depouille(tableau, dossier.chemin().string());
    EXPECT_EQ(resultat.comptes.reponses, 1u);
    EXPECT_EQ(resultat.comptes.sansLigne, 3u);
    EXPECT_EQ(resultat.lignes,
        (std::vector<std::string>{"Dépouillement de « " + dossier.chemin().string() + " » : 1 réponse dans le tableau.",
            "« illisible.txt » : pas de ligne au tableau (le fichier n'a pas pu être lu ; vérifiez qu'il est "
            "lisible, puis dépouillez à nouveau).",
            "« sans-champ.txt » : pas de ligne au tableau (aucun champ de questionnaire).",
            "« sans-expediteur.txt » : pas de ligne au tableau (aucune ligne d'expéditeur From:)."}));
}

// The width is two columns plus the largest field count: 2 + 5 = 7. The answers have 2, 5 and 3
// fields in that order, so one short row comes before the table widens and one after, and both
// must be padded with empty cells.
TEST(Depouillement, ColumnsGrowToTheLongestAnswer)
{
    TableauDepouillement tableau;
    workflow::Depouille(tableau, Cas("croissance"));
    ASSERT_EQ(tableau.nbColonnes(), 7);
    EXPECT_EQ(Ligne(tableau, 0),
        (Cellules{"Expéditeur", "Nombre de champs", "Référence", "Champ 2", "Champ 3", "Champ 4", "Champ 5"}));
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"Deux (2@exemple.fr)", "2", "Ref 3", "b", "", "", ""}));
    EXPECT_EQ(Ligne(tableau, 2), (Cellules{"Cinq (5@exemple.fr)", "5", "Ref 3", "b", "c", "d", "e"}));
    EXPECT_EQ(Ligne(tableau, 3), (Cellules{"Trois (3@exemple.fr)", "3", "Ref 3", "b", "c", "", ""}));
}

// An answer file corrected in gedit, vim or Kate ends its lines with LF
// alone; an old Mac editor with CR alone: each reads as its CR LF original.
TEST(Depouillement, AnswerFilesGiveTheSameRowWhateverEndsTheirLines)
{
    test::DossierTemporaire dossier;
    const std::vector<std::pair<std::string, std::string>> fins{{"cr", "\r"}, {"crlf", "\r\n"}, {"lf", "\n"}};
    for (const auto& [nom, fin] : fins) {
        const std::vector<std::string> lignes{"Subject: Questionnaire", "From: " + nom + " (" + nom + "@exemple.fr)",
            "", "Référence : -|Ref 5|-", "Repas : -|2|-", "Remarque : -|tout", "va bien|-", ""};
        std::string texte;
        for (const std::string& ligne : lignes)
            texte += ligne + fin;
        test::EcritOctets(dossier / (nom + ".txt"), texte);
    }
    TableauDepouillement tableau;
    const auto resultat = workflow::Depouille(tableau, dossier.chemin().string());
    EXPECT_EQ(resultat.comptes.reponses, 3u);
    ASSERT_EQ(tableau.nbLignes(), 4);
    for (int r = 1; r <= 3; ++r) {
        const std::string& nom = fins[static_cast<std::size_t>(r - 1)].first;
        EXPECT_EQ(Ligne(tableau, r), (Cellules{nom + " (" + nom + "@exemple.fr)", "3", "Ref 5", "2", "tout va bien"}))
            << nom;
    }
}

TEST(Depouillement, EachTallyStartsFromAnEmptyTable)
{
    TableauDepouillement tableau;
    workflow::Depouille(tableau, Cas("croissance"));
    const auto generation = tableau.generation();
    workflow::Depouille(tableau, Cas("un-champ"));
    // Only a change of value is required, not an increase: a second tally of the same table must
    // be distinguishable from the first.
    EXPECT_NE(tableau.generation(), generation);
    ASSERT_EQ(tableau.nbLignes(), 2);
    ASSERT_EQ(tableau.nbColonnes(), 3);
    EXPECT_EQ(Ligne(tableau, 0), EnTetesFixes);
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"Seul (s@exemple.fr)", "1", "Ref 4"}));
    // Cells of the first tally must not come back when the table grows again.
    tableau.fixeNbColonnes(7);
    tableau.fixeNbLignes(4);
    EXPECT_EQ(Ligne(tableau, 0), (Cellules{"Expéditeur", "Nombre de champs", "Référence", "", "", "", ""}));
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"Seul (s@exemple.fr)", "1", "Ref 4", "", "", "", ""}));
    // In the first tally this row held the answer from "Trois"; it must come back as seven empty
    // cells.
    EXPECT_EQ(Ligne(tableau, 3), Cellules(7));
}

// Field k lands in column k + 1, after the sender and the field count: field 1 in column 2, field
// 128 in column 129, hence 130 columns.
TEST(Depouillement, HundredAndTwentyEightFieldsGiveHundredAndThirtyColumns)
{
    test::DossierTemporaire dossier;
    std::string reponse = "From: plein@exemple.fr\r\n\r\n";
    for (int k = 1; k <= 128; ++k)
        reponse += "-|" + std::to_string(k) + "|-\r\n";
    test::EcritOctets(dossier / "plein.txt", reponse);
    TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier.chemin().string());
    ASSERT_EQ(tableau.nbColonnes(), 130);
    EXPECT_EQ(tableau.cellule(1, 1), "128");
    EXPECT_EQ(tableau.cellule(2, 1), "1");
    EXPECT_EQ(tableau.cellule(129, 1), "128");
    EXPECT_EQ(tableau.cellule(3, 0), "Champ 2");
    EXPECT_EQ(tableau.cellule(129, 0), "Champ 128");
}

TEST(Depouillement, NoFolderGivesTheHeaderRowOnly)
{
    test::DossierTemporaire dossier;
    // This is a valid answer, so a tally that wrongly read this folder would show a second row.
    test::EcritOctets(dossier / "a.txt", "From: a@exemple.fr\r\n-|Ref|-\r\n");
    const auto courant = std::filesystem::current_path();
    for (const std::string& texte : {std::string(), dossier / "absent", dossier / "a.txt"}) {
        TableauDepouillement tableau;
        // Filling the table first proves that the failed tally clears old rows and columns, rather
        // than merely leaving a new table untouched.
        workflow::Depouille(tableau, Cas("croissance"));
        // An empty text must not tally the current folder either.
        std::filesystem::current_path(dossier.chemin());
        workflow::Depouille(tableau, texte);
        // The current folder belongs to the whole process, so it is restored before the checks and
        // before the next pass uses it.
        std::filesystem::current_path(courant);
        EXPECT_EQ(tableau.nbLignes(), 1) << texte;
        EXPECT_EQ(Ligne(tableau, 0), EnTetesFixes) << texte;
        // The text is kept as given, even when it names no folder.
        EXPECT_EQ(tableau.dossier(), texte);
    }
}

TEST(Depouillement, ProgressionSeesEveryFileAndCanStopTheTally)
{
    TableauDepouillement tableau;
    std::vector<std::pair<std::size_t, std::size_t>> etapes;
    const auto resultat = workflow::Depouille(tableau, Cas("croissance"), [&](std::size_t faits, std::size_t total) {
        etapes.emplace_back(faits, total);
        return faits < 2;
    });
    const auto& lignes = resultat.lignes;
    EXPECT_TRUE(resultat.comptes.interrompu);
    EXPECT_EQ(resultat.comptes.lus, 2u);
    EXPECT_EQ(resultat.comptes.fichiers, 3u);
    EXPECT_EQ(
        lignes.back(), "Dépouillement interrompu après 2 fichiers sur 3 : le tableau ne montre que ces fichiers.");
    EXPECT_EQ(etapes, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}}));
    ASSERT_EQ(tableau.nbLignes(), 3);
    EXPECT_EQ(Ligne(tableau, 0),
        (Cellules{"Expéditeur", "Nombre de champs", "Référence", "Champ 2", "Champ 3", "Champ 4", "Champ 5"}));
    EXPECT_EQ(tableau.cellule(0, 2), "Cinq (5@exemple.fr)");
}

// Files are read ahead in the folder's own order while it is sorted; a stop
// still leaves exactly the first files of the listing's order, in that order.
TEST(Depouillement, AStopKeepsTheFirstFilesOfTheListingWhateverWasReadAhead)
{
    test::DossierTemporaire dossier;
    for (int i = 0; i < 600; ++i)
        test::EcritOctets(dossier / ("r" + std::to_string(i * 7919 % 600) + ".txt"),
            "From: r" + std::to_string(i) + "@exemple.fr\r\n-|Ref|-\r\n");
    const std::vector<std::string> noms = workflow::ListeDossier(dossier.chemin().string(), "*.txt");
    TableauDepouillement tableau;
    const auto resultat = workflow::Depouille(
        tableau, dossier.chemin().string(), [](std::size_t faits, std::size_t) { return faits < 250; });
    EXPECT_EQ(resultat.comptes.lus, 250u);
    ASSERT_EQ(tableau.nbLignes(), 251);
    for (int ligne = 1; ligne <= 250; ++ligne)
        EXPECT_EQ(tableau.fichier(ligne), noms[static_cast<std::size_t>(ligne - 1)]) << ligne;
}

// Both tallies use the same table and the same folder text, here ending in a slash, so the second
// must list the folder again.
TEST(Depouillement, FilesAddedOrRemovedShowAtTheNextTally)
{
    test::DossierTemporaire dossier;
    std::filesystem::copy(Cas("croissance"), dossier.chemin());
    TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier.chemin().string() + "/");
    std::filesystem::remove(dossier / "b.txt");
    std::filesystem::copy(Cas("un-champ/seul.txt"), dossier / "d.txt");
    workflow::Depouille(tableau, dossier.chemin().string() + "/");
    ASSERT_EQ(tableau.nbLignes(), 4);
    // Removing b.txt takes away the five-field answer. The longest one left has 3 fields, so the
    // width shrinks from 7 to 2 + 3 = 5.
    EXPECT_EQ(tableau.nbColonnes(), 5);
    EXPECT_EQ(tableau.cellule(0, 1), "Deux (2@exemple.fr)");
    EXPECT_EQ(tableau.cellule(0, 2), "Trois (3@exemple.fr)");
    EXPECT_EQ(tableau.cellule(0, 3), "Seul (s@exemple.fr)");
}

}  // namespace

// Folders of as many answers as one batch of the folder's reading holds, one
// fewer or more, and several batches, among entries that are no answer
// files: every answer file, a link to one included, gives its own row with
// its own bytes, in the listing's order, and the counts say so.
struct CasTaille {
    const char* nom;
    int fichiers;
};

class TailleDuDossier : public testing::TestWithParam<CasTaille> {};

TEST_P(TailleDuDossier, EveryAnswerFileGivesItsRowInTheListingsOrder)
{
    test::DossierTemporaire dossier;
    const auto reponse = [](const std::string& nom) { return "From: x@exemple.fr\r\n-|" + nom + "|-\r\n"; };
    for (int i = 0; i < GetParam().fichiers; ++i) {
        // Names that sort apart from the order they are written in, some
        // not UTF-8.
        const std::string nom = (i % 5 == 0 ? "\xff" : "") + std::to_string(i * 7919 % 1031) + "-" + std::to_string(i);
        test::EcritOctets(dossier / (nom + ".txt"), reponse(nom));
    }
    std::filesystem::create_directory(dossier / "sous-dossier.txt");
    ASSERT_EQ(::mkfifo((dossier / "tube.txt").c_str(), 0600), 0);
    std::filesystem::create_directory_symlink(dossier / "sous-dossier.txt", dossier / "vers-dossier.txt");
    std::filesystem::create_symlink(dossier / "absent", dossier / "sans-cible.txt");
    test::DossierTemporaire ailleurs;
    test::EcritOctets(ailleurs / "lie.txt", reponse("lien"));
    std::filesystem::create_symlink(ailleurs / "lie.txt", dossier / "lien.txt");

    const std::vector<std::string> noms = workflow::ListeDossier(dossier.chemin().string(), "*.txt");
    ASSERT_EQ(noms.size(), static_cast<std::size_t>(GetParam().fichiers) + 1);
    TableauDepouillement tableau;
    const auto resultat = workflow::Depouille(tableau, dossier.chemin().string());
    EXPECT_EQ(resultat.comptes.fichiers, noms.size());
    EXPECT_EQ(resultat.comptes.lus, noms.size());
    EXPECT_EQ(resultat.comptes.reponses, noms.size());
    EXPECT_FALSE(resultat.comptes.interrompu);
    ASSERT_EQ(tableau.nbLignes(), static_cast<int>(noms.size()) + 1);
    for (std::size_t i = 0; i < noms.size(); ++i) {
        const int ligne = static_cast<int>(i) + 1;
        const std::string nom = noms[i].substr(0, noms[i].size() - 4);
        ASSERT_EQ(tableau.fichier(ligne), noms[i]) << ligne;
        // Names that are not UTF-8 read as Windows-1252 in the table.
        EXPECT_EQ(tableau.cellule(2, ligne), esd::Windows1252VersUtf8(nom)) << ligne;
    }
}

INSTANTIATE_TEST_SUITE_P(Depouillement, TailleDuDossier,
    testing::Values(CasTaille{"Vide", 0}, CasTaille{"Un", 1}, CasTaille{"UnLotMoinsUn", 511}, CasTaille{"UnLot", 512},
        CasTaille{"UnLotPlusUn", 513}, CasTaille{"PlusieursLots", 1400}),
    test::NomDuCas<CasTaille>);
