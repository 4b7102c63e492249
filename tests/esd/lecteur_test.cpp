// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "esd/lecteur.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"

namespace {

// Checks esd::LecteurLignes against bytes whose lines are known, from three sources: a file, a
// memory buffer and a range of a file. LisOctets writes the bytes to a temporary folder and reads
// them back through LisTout, while Vide drains a reader that the test has already opened. Both
// loop until lis returns false, call it once more to see that it stays false, and close the reader
// last. One table of cases feeds both parameterised tests, so the three sources must agree on the
// lines.
struct Lecture {
    bool ouvert;
    std::vector<std::string> lignes;
};

// Every line the reader delivers, then checks that it stays exhausted.
Lecture LisTout(const std::string& chemin)
{
    esd::LecteurLignes lecteur;
    Lecture lecture{lecteur.ouvre(chemin), {}};
    std::string s;
    while (lecteur.lis(s))
        lecture.lignes.push_back(s);
    // The loop ended on the call that returned false, so this shows that the failing call emptied
    // s instead of leaving the last line in it.
    EXPECT_EQ(s, "");
    EXPECT_FALSE(lecteur.lis(s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(lecteur.ferme());
    return lecture;
}

Lecture LisOctets(const std::string& octets)
{
    test::DossierTemporaire dossier;
    const std::string chemin = dossier / "f.txt";
    test::EcritOctets(chemin, octets);
    return LisTout(chemin);
}

using Lignes = std::vector<std::string>;

struct CasLecture {
    const char* nom;
    std::string octets;
    Lignes attendu;
};

class LecteurCas : public testing::TestWithParam<CasLecture> {};

TEST_P(LecteurCas, DeliversTheLinesOfTheFile)
{
    const auto lecture = LisOctets(GetParam().octets);
    EXPECT_TRUE(lecture.ouvert);
    EXPECT_EQ(lecture.lignes, GetParam().attendu);
}

// A file the tally has read whole is cut by the same rule.
TEST_P(LecteurCas, CutsTheSameLinesInPlaceFromMemory)
{
    std::string octets = GetParam().octets;
    std::vector<std::string_view> lignes;
    esd::DecoupeLignes(octets, lignes);
    EXPECT_EQ(Lignes(lignes.begin(), lignes.end()), GetParam().attendu);
}

const std::string Bloc(esd::TailleMax, 'a');

INSTANTIATE_TEST_SUITE_P(Esd, LecteurCas,
    testing::Values(CasLecture{"EmptyFile", "", {""}}, CasLecture{"CrLf", "A\r\nB", {"A", "B"}},
        CasLecture{"FinalCrLf", "A\r\nB\r\n", {"A", "B", ""}}, CasLecture{"LoneCr", "A\rB\r", {"A", "B", ""}},
        // Linux editors end lines with LF alone, and some files mix the three.
        CasLecture{"LoneLf", "A\nB\nC\n", {"A", "B", "C", ""}},
        CasLecture{"MixedLineEnds", "A\r\nB\nC\rD", {"A", "B", "C", "D"}},
        CasLecture{"LfCrIsTwoEnds", "A\n\rB", {"A", "", "B"}},
        CasLecture{"CrCrLfIsTwoEnds", "A\r\r\nB\n\n", {"A", "", "B", "", ""}},
        CasLecture{"LfEndsBlockLfStartsNext", Bloc + "\n\nb", {Bloc, "", "b"}},
        CasLecture{"KCrsGiveKPlusOneLines", "\r\r\r", {"", "", "", ""}},
        CasLecture{"Byte26Dropped",
            std::string("a\x1a"
                        "b\r\x1a"),
            {"ab", ""}},
        CasLecture{"NulAndHighBytesKept", std::string("a\0b\xe9\xff", 5), {std::string("a\0b\xe9\xff", 5)}},
        CasLecture{"ExactlyOneBlock", Bloc, {Bloc}},
        CasLecture{"CrLfSplitAcrossBlocks", std::string(esd::TailleMax - 1, 'a') + "\r\nb",
            {std::string(esd::TailleMax - 1, 'a'), "b"}},
        CasLecture{"CrEndsBlockLfStartsNext", Bloc + "\r\n", {Bloc, ""}},
        CasLecture{"LongLineAcrossThreeBlocks", std::string(40000, 'x') + "\rfin", {std::string(40000, 'x'), "fin"}}),
    test::NomDuCas<CasLecture>);

TEST(Lecteur, MissingFileReadsNothing)
{
    test::DossierTemporaire dossier;
    esd::LecteurLignes lecteur;
    EXPECT_FALSE(lecteur.ouvre(dossier / "absent.txt"));
    // Not empty at the start, so that the check below proves that lis clears it even with no
    // source open.
    std::string s = "avant";
    EXPECT_FALSE(lecteur.lis(s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(lecteur.ferme());
}

TEST(Lecteur, FolderAndPathWithNulDoNotOpen)
{
    test::DossierTemporaire dossier;
    esd::LecteurLignes lecteur;
    test::EcritOctets(dossier / "a", "x");
    EXPECT_FALSE(lecteur.ouvre(dossier.chemin().string()));
    // The length of 3 keeps the NUL in the string. Cut at the NUL, the path would name the file
    // "a" written just above, and would open.
    EXPECT_FALSE(lecteur.ouvre(dossier / std::string("a\0b", 3)));
    EXPECT_FALSE(lecteur.ouvre(""));
}

}  // namespace
