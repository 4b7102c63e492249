// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "esd/ecrivain.h"
#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"

using esd::Ecris1;
using esd::FermeEcrit1;

namespace {

TEST(Ecrivain, JoinsLinesWithCrLfAndNothingAfterTheLast)
{
    test::DossierTemporaire dossier;
    Ecris1("");
    Ecris1("X");
    ASSERT_TRUE(FermeEcrit1(dossier / "a.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "\r\nX");
}

TEST(Ecrivain, NoLineGivesAnEmptyFile)
{
    test::DossierTemporaire dossier;
    ASSERT_TRUE(FermeEcrit1(dossier / "vide.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "vide.txt"), "");
}

TEST(Ecrivain, ReplacesALongerFile)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "un texte bien plus long");
    Ecris1("court");
    ASSERT_TRUE(FermeEcrit1(dossier / "a.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "court");
}

TEST(Ecrivain, FailedWriteOutDoesNotLeakIntoTheNextFile)
{
    test::DossierTemporaire dossier;
    Ecris1("perdu");
    EXPECT_FALSE(FermeEcrit1(dossier / "absent/a.txt"));
    Ecris1("seul");
    ASSERT_TRUE(FermeEcrit1(dossier / "b.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "b.txt"), "seul");
}

TEST(Ecrivain, FailedReplacementKeepsThePreviousFile)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "a.txt", "ancien");
    {
        test::LimiteTailleFichiers limite(4);
        Ecris1("bien trop long");
        EXPECT_FALSE(FermeEcrit1(dossier / "a.txt"));
    }
    EXPECT_EQ(test::LitOctets(dossier / "a.txt"), "ancien");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
}

TEST(Ecrivain, PathWithNulIsRefusedWhole)
{
    test::DossierTemporaire dossier;
    Ecris1("x");
    EXPECT_FALSE(FermeEcrit1(dossier / std::string("a.txt\0/../b", 11)));
    EXPECT_FALSE(std::filesystem::exists(dossier / "a.txt"));
}

TEST(Ecrivain, FifoBearingTheNameIsRefusedWithoutWaiting)
{
    test::DossierTemporaire dossier;
    ASSERT_EQ(::mkfifo((dossier / "tube").c_str(), 0600), 0);
    Ecris1(std::string(1 << 20, 'x'));
    EXPECT_FALSE(FermeEcrit1(dossier / "tube"));
}

}  // namespace
