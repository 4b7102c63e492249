// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "esd/ecrivain.h"
#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"

namespace {

// Whether the whole text reached the file.
bool FermeEcrit(esd::EcrivainLignes& ecrivain, const std::string& nomFichier)
{
    return ecrivain.fermeEcrit(nomFichier) == esd::ResultatEcriture::Ecrit;
}

// The line end goes between lines, so an empty line followed by "X" gives a CR LF and then "X",
// with nothing after it.
TEST(Ecrivain, JoinsLinesWithCrLfAndNothingAfterTheLast)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    ecrivain.ecris("");
    ecrivain.ecris("X");
    ASSERT_TRUE(FermeEcrit(ecrivain, dossier / "a.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "\r\nX");
}

TEST(Ecrivain, NoLineGivesAnEmptyFile)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    ASSERT_TRUE(FermeEcrit(ecrivain, dossier / "vide.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "vide.txt"), "");
}

TEST(Ecrivain, ReplacesALongerFile)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    test::EcritOctets(dossier / "a.txt", "un texte bien plus long");
    ecrivain.ecris("court");
    ASSERT_TRUE(FermeEcrit(ecrivain, dossier / "a.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "court");
}

// One writer serves for several files, so a failure has to empty it as a success does; otherwise
// b.txt would begin with "perdu".
TEST(Ecrivain, FailedWriteOutDoesNotLeakIntoTheNextFile)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    ecrivain.ecris("perdu");
    EXPECT_FALSE(FermeEcrit(ecrivain, dossier / "absent/a.txt"));
    ecrivain.ecris("seul");
    ASSERT_TRUE(FermeEcrit(ecrivain, dossier / "b.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "b.txt"), "seul");
}

TEST(Ecrivain, FailedReplacementKeepsThePreviousFile)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    test::EcritOctets(dossier / "a.txt", "ancien");
    {
        // Fourteen bytes against a limit of four make the write fail midway; the old text must
        // survive it.
        test::LimiteTailleFichiers limite(4);
        ecrivain.ecris("bien trop long");
        EXPECT_FALSE(FermeEcrit(ecrivain, dossier / "a.txt"));
    }
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "ancien");
    // Counts what the folder really holds: a.txt alone, so the unfinished temporary file is gone.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
}

TEST(Ecrivain, PathWithNulIsRefusedWhole)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    ecrivain.ecris("x");
    // The length 11 is given because a plain literal would end at the zero byte. A system call
    // would stop there as well and write "a.txt", which the next check excludes.
    EXPECT_FALSE(FermeEcrit(ecrivain, dossier / std::string("a.txt\0/../b", 11)));
    EXPECT_FALSE(std::filesystem::exists(dossier / "a.txt"));
}

TEST(Ecrivain, FifoBearingTheNameIsRefusedWithoutWaiting)
{
    test::DossierTemporaire dossier;
    esd::EcrivainLignes ecrivain;
    ASSERT_EQ(::mkfifo((dossier / "tube").c_str(), 0600), 0);
    // Opening a fifo to write waits for a reader, and there is none here. 1 MiB is also more than
    // a pipe holds by default on Linux, so a write to it could not slip through unnoticed.
    ecrivain.ecris(std::string(1 << 20, 'x'));
    EXPECT_FALSE(FermeEcrit(ecrivain, dossier / "tube"));
}

}  // namespace
