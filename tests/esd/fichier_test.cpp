// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "esd/chemins.h"
#include "esd/configuration.h"
#include "esd/fichier.h"
#include "esd/windows1252.h"
#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"

namespace {

// Runs the path and file functions against a real file system and judges them by what is left on
// disk. The tests that touch it work in a temporary folder of their own: they plant files, make
// one call, then read the contents back. Many end by counting the folder's entries, since a
// temporary file left behind by a replacement or a failure would add one. Refusals matter as much
// as successes: a refused call must leave the earlier content and names as they were.
TEST(Chemins, JoinsPaths)
{
    EXPECT_EQ(esd::JoinsChemin("/a", "b"), "/a/b");
    EXPECT_EQ(esd::JoinsChemin("/a/", "b"), "/a/b");
    // The slash is added only between two parts: with no folder the name stays relative instead of
    // becoming "/b" at the root.
    EXPECT_EQ(esd::JoinsChemin("", "b"), "b");
}

// The environment belongs to the whole process, so what these tests change would reach the tests
// run after them: values found at the start are saved, then put back.
class DossierConfigurationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pair copies the value into a string, because the pointer getenv gives may no longer
        // hold once setenv changes the variable. A variable that is not set gets no entry.
        for (const char* nom : {"XDG_DATA_HOME", "HOME"})
            if (const char* valeur = std::getenv(nom))
                sauve_.emplace_back(nom, valeur);
    }
    // XDG_DATA_HOME is removed before the saved values return, so a run that began without it does
    // not keep a path into a deleted temporary folder.
    void TearDown() override
    {
        ::unsetenv("XDG_DATA_HOME");
        for (const auto& [nom, valeur] : sauve_)
            ::setenv(nom.c_str(), valeur.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> sauve_;
};

// Takes the sources away one by one to show their order: XDG_DATA_HOME, then .local/share under
// HOME, then the executable's own folder.
TEST_F(DossierConfigurationTest, FollowsTheDataFolderThenTheExecutableName)
{
    test::DossierTemporaire dossier;
    const std::string donnees = dossier / "donnees";
    ::setenv("XDG_DATA_HOME", donnees.c_str(), 1);
    EXPECT_EQ(esd::DossierConfiguration("/usr/bin/talvorin"), donnees + "/talvorin/");
    // The last folder is named after the executable without its extension, so a renamed copy has a
    // configuration of its own.
    EXPECT_EQ(esd::DossierConfiguration("/opt/Copie.bin"), donnees + "/Copie/");
    EXPECT_TRUE(std::filesystem::is_directory(donnees));
    // Asking for the path creates the data folder, but not the program's folder inside it.
    EXPECT_FALSE(std::filesystem::exists(donnees + "/talvorin"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (dossier / "zorvel").c_str(), 1);
    EXPECT_EQ(esd::DossierConfiguration("/usr/bin/talvorin"), dossier / "zorvel/.local/share/talvorin/");
    // Not even "zorvel" existed before the call: the missing parents are created too.
    EXPECT_TRUE(std::filesystem::is_directory(dossier / "zorvel/.local/share"));

    ::unsetenv("HOME");
    // With neither variable, the executable's folder is given as it is, with no program name
    // added.
    EXPECT_EQ(esd::DossierConfiguration("/opt/talvorin/talvorin"), "/opt/talvorin/");
}

TEST_F(DossierConfigurationTest, DataFolderThatCannotBeCreatedGivesTheExecutablesFolder)
{
    test::DossierTemporaire dossier;
    // A regular file stands where a parent folder is needed, so the creation fails even for root,
    // whom mere permissions would not stop.
    test::EcritOctets(dossier / "fichier", "");
    ::setenv("XDG_DATA_HOME", (dossier / "fichier/donnees").c_str(), 1);
    EXPECT_EQ(esd::DossierConfiguration("/opt/talvorin/talvorin"), "/opt/talvorin/");
}

TEST(Fichier, ListsRegularFilesAndLinksToThem)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "a");
    test::EcritOctets(dossier / ".txt", "");
    std::filesystem::create_directory(dossier / "sous.txt");
    std::filesystem::create_symlink(dossier / "a.txt", dossier / "lien.txt");
    std::filesystem::create_directory_symlink(dossier / "sous.txt", dossier / "liendossier.txt");
    ASSERT_EQ(::mkfifo((dossier / "fifo.txt").c_str(), 0600), 0);
    auto noms = esd::FichiersDuDossier(dossier.chemin().string());
    // A folder is listed in no guaranteed order; once sorted, "." comes before the letters.
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, (std::vector<std::string>{".txt", "a.txt", "lien.txt"}));
    EXPECT_TRUE(esd::FichiersDuDossier(dossier / "absent").empty());
}

TEST(Fichier, RenamingNeverReplaces)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a", "A");
    test::EcritOctets(dossier / "b", "B");
    EXPECT_FALSE(esd::RenommeSansEcraser(dossier / "a", dossier / "b"));
    EXPECT_EQ(test::LitOctets(dossier / "b"), "B");
    EXPECT_TRUE(esd::RenommeSansEcraser(dossier / "a", dossier / "A"));
    // This also shows that the refused renaming above left its source whole.
    EXPECT_EQ(test::LitOctets(dossier / "A"), "A");
    EXPECT_FALSE(std::filesystem::exists(dossier / "a"));
}

TEST(Fichier, ReplacingAFileIsAllOrNothing)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "ancien");
    EXPECT_EQ(esd::RemplaceFichier(dossier / "a.txt", "nouveau"), esd::ResultatEcriture::Ecrit);
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "nouveau");
    EXPECT_EQ(esd::RemplaceFichier(dossier / "absent/a.txt", "x"), esd::ResultatEcriture::CreationImpossible);
    std::filesystem::create_directory(dossier / "d.txt");
    EXPECT_EQ(esd::RemplaceFichier(dossier / "d.txt", "x"), esd::ResultatEcriture::CreationImpossible);
    // The two entries are a.txt and the folder d.txt: neither refusal left a temporary file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 2);
}

TEST(Fichier, ReplacingAFileWithTheLongestNameAllowed)
{
    test::DossierTemporaire dossier;
    // 251 + 4 = 255 bytes, the usual limit for a name on Linux: a temporary name made by
    // lengthening this one would be refused.
    const std::string nom = dossier / (std::string(251, 'n') + ".txt");
    test::EcritOctets(nom, "ancien");
    EXPECT_EQ(esd::RemplaceFichier(nom, "nouveau"), esd::ResultatEcriture::Ecrit);
    EXPECT_EQ(test::LitOctets(nom), "nouveau");
}

TEST(Fichier, ReplacingAFileThatCannotBeWrittenKeepsTheOldContent)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "ancien");
    {
        test::LimiteTailleFichiers limite(4);
        // The text has 14 bytes for a limit of 4: the file can be created but not filled, hence a
        // result other than CreationImpossible.
        EXPECT_EQ(esd::RemplaceFichier(dossier / "a.txt", "bien trop long"), esd::ResultatEcriture::EcritureIncomplete);
    }
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "ancien");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
}

// Counts hidden files and folders too, which FichiersDuDossier would leave out, but does not go
// down into subfolders.
std::size_t NombreDEntrees(const std::filesystem::path& dossier)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(dossier), std::filesystem::directory_iterator()));
}

TEST(Fichier, ReadOnlyFileIsNeverReplaced)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "ancien");
    test::EcritOctets(dossier / "b.txt", "ancien");
    ::chmod((dossier / "a.txt").c_str(), 0444);
    ::chmod((dossier / "b.txt").c_str(), 0200);
    EXPECT_TRUE(esd::EstEnLectureSeule(dossier / "a.txt"));
    // Write-only is not read-only: the missing right to read does not count.
    EXPECT_FALSE(esd::EstEnLectureSeule(dossier / "b.txt"));
    EXPECT_FALSE(esd::EstEnLectureSeule(dossier / "absent.txt"));
    // A renaming asks for rights on the folder, not on the file it replaces, so the system alone
    // would let this through: the refusal has to come from a check made beforehand.
    EXPECT_EQ(esd::RemplaceFichier(dossier / "a.txt", "nouveau"), esd::ResultatEcriture::CreationImpossible);
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "ancien");
    EXPECT_EQ(NombreDEntrees(dossier.chemin()), 2u);
}

// The replacement is another file taking the name, so rights and owner have to be carried over.
// 0604 is a mode that a default creation is unlikely to give by chance.
TEST(Fichier, ReplacingKeepsTheRightsAndTheOwner)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "ancien");
    ::chmod((dossier / "a.txt").c_str(), 0604);
    // Only root may give a file to another owner; for other users the owner is not checked.
    const bool administrateur = ::geteuid() == 0;
    if (administrateur) {
        ASSERT_EQ(::chown((dossier / "a.txt").c_str(), 4321, 4322), 0);
    }
    EXPECT_EQ(esd::RemplaceFichier(dossier / "a.txt", "nouveau"), esd::ResultatEcriture::Ecrit);
    struct stat etat {};
    ASSERT_EQ(::stat((dossier / "a.txt").c_str(), &etat), 0);
    // The mask drops the file type, which st_mode holds beside the rights.
    EXPECT_EQ(etat.st_mode & 07777, 0604u);
    if (administrateur) {
        EXPECT_EQ(etat.st_uid, 4321u);
        EXPECT_EQ(etat.st_gid, 4322u);
    }
}

TEST(Fichier, ReplacingThroughASymbolicLinkReplacesTheFileItNames)
{
    test::DossierTemporaire dossier;
    std::filesystem::create_directory(dossier / "ailleurs");
    test::EcritOctets(dossier / "ailleurs/a.txt", "ancien");
    // The target is relative to the link's folder, not to the working directory of the tests.
    std::filesystem::create_symlink("ailleurs/a.txt", dossier / "a.txt");
    EXPECT_EQ(esd::RemplaceFichier(dossier / "a.txt", "nouveau"), esd::ResultatEcriture::Ecrit);
    EXPECT_TRUE(std::filesystem::is_symlink(dossier / "a.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "ailleurs/a.txt"), "nouveau");
    EXPECT_EQ(NombreDEntrees(dossier.chemin()), 2u);
    EXPECT_EQ(NombreDEntrees(dossier / "ailleurs"), 1u);
}

// Two names of one file look like a name found without regard to case: the
// detour by a name of its own finds the new name still taken and gives the
// file its first name back.
TEST(Fichier, RenamingOntoAnotherNameOfTheSameFileKeepsBoth)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "A");
    std::filesystem::create_hard_link(dossier / "a.txt", dossier / "A.txt");
    // POSIX rename does nothing and reports success when both names are the same file, so its
    // result alone would wrongly announce a renaming.
    EXPECT_FALSE(esd::RenommeSansEcraser(dossier / "a.txt", dossier / "A.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "A");
    EXPECT_EQ(test::LitOctets(dossier / "A.txt"), "A");
    EXPECT_EQ(NombreDEntrees(dossier.chemin()), 2u);
}

TEST(Fichier, ReplacementWrittenInPiecesTakesTheNameOnlyWhenComplete)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "ancien");
    {
        esd::FichierRemplacant fichier(dossier / "a.txt");
        ASSERT_TRUE(fichier.ouvert());
        fichier.ecris("nou");
        fichier.ecris("veau");
        // The pieces go elsewhere until termine: a reader of the name still finds the old content
        // whole.
        EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "ancien");
        EXPECT_EQ(fichier.termine(), esd::ResultatEcriture::Ecrit);
    }
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "nouveau");
    {
        // Destroyed without termine, the replacement is given up: the name keeps its content and
        // the count below finds no leftover.
        esd::FichierRemplacant abandonne(dossier / "a.txt");
        abandonne.ecris("perdu");
    }
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "nouveau");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
}

TEST(Fichier, ReplacementRefusesAFifoBearingTheName)
{
    test::DossierTemporaire dossier;
    ASSERT_EQ(::mkfifo((dossier / "tube").c_str(), 0600), 0);
    EXPECT_FALSE(esd::FichierRemplacant(dossier / "tube").ouvert());
    EXPECT_EQ(esd::RemplaceFichier(dossier / "tube", "x"), esd::ResultatEcriture::CreationImpossible);
    // A renaming would have put a regular file in the pipe's place; the refusal keeps the pipe.
    EXPECT_TRUE(std::filesystem::is_fifo(dossier / "tube"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
}

TEST(Chemins, PathsWithNulNeverReachTheFileSystem)
{
    test::DossierTemporaire dossier;
    // The length 3 keeps the NUL inside the string. Cut there by a C call, the path would name "x"
    // and create that folder.
    const std::string coupe = dossier / std::string("x\0y", 3);
    EXPECT_FALSE(esd::CreeDossier(coupe));
    // Cut at its NUL, this path would name the temporary folder, which exists, and the answer
    // would be true.
    EXPECT_FALSE(esd::DossierExiste(dossier.chemin().string() + std::string("\0", 1)));
    EXPECT_FALSE(std::filesystem::exists(dossier / "x"));
}

// A new file is made whole or not at all, and never in place of another.
TEST(Fichier, NewFileIsWholeAndNeverReplacesAnother)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "pris.txt", "corrigé");
    EXPECT_EQ(esd::CreeFichierComplet(dossier / "pris.txt", "nouveau"), esd::ResultatEcriture::CreationImpossible);
    EXPECT_EQ(test::LitOctets(dossier / "pris.txt"), "corrigé");
    {
        test::LimiteTailleFichiers limite(4);
        EXPECT_EQ(esd::CreeFichierComplet(dossier / "court.txt", "bien trop long"),
            esd::ResultatEcriture::EcritureIncomplete);
    }
    EXPECT_FALSE(std::filesystem::exists(dossier / "court.txt"));
    EXPECT_EQ(esd::CreeFichierComplet(dossier / "neuf.txt", "neuf"), esd::ResultatEcriture::Ecrit);
    EXPECT_EQ(test::LitOctets(dossier / "neuf.txt"), "neuf");
    // Only pris.txt and neuf.txt: the failed creation left neither its name nor a temporary file.
    EXPECT_EQ(NombreDEntrees(dossier.chemin()), 2u);
}

// A file is read whole whatever its size, in one read when it keeps the size
// it had at its opening, and to its end when its size said less.
TEST(Fichier, ReadsAFileWhole)
{
    test::DossierTemporaire dossier;
    for (const std::size_t taille : {0u, 1u, 4095u, 65536u, 300001u}) {
        std::string contenu(taille, 'a');
        // A period of 23 shares no factor with block sizes that are powers of two: a block of 4096
        // bytes lost or read twice shifts the letters by 2, as 4096 = 178 * 23 + 2, and the
        // comparison sees it.
        for (std::size_t i = 0; i < taille; ++i)
            contenu[i] = static_cast<char>('a' + i % 23);
        const std::string chemin = dossier / ("f" + std::to_string(taille));
        test::EcritOctets(chemin, contenu);
        EXPECT_EQ(esd::LisFichier(chemin), contenu) << taille;
    }
    // The system's files of /proc say a size of 0 and hold more.
    const auto etat = esd::LisFichier("/proc/self/status");
    ASSERT_TRUE(etat);
    // The newline before "Pid:" keeps "PPid:" and "TracerPid:" from matching.
    EXPECT_NE(etat->find("\nPid:"), std::string::npos);
    EXPECT_TRUE(etat->ends_with("\n"));
}

}  // namespace
