// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/nom_du_cas.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "parsing/decodage.h"

using parsing::QPToUTF8;

namespace {

// The texts are std::string rather than const char* so that a case can hold a NUL byte, given with
// its length.
struct CasDecodage {
    const char* nom;
    std::string ligne;
    std::string attendu;
};

class Decodage : public testing::TestWithParam<CasDecodage> {};

TEST_P(Decodage, DecodesOnlyItsEscapes)
{
    EXPECT_EQ(QPToUTF8(GetParam().ligne), GetParam().attendu);
}

// The cases fix what is left alone as much as what is decoded. In "=3DC3=A9" the "=" that comes
// out of "=3D" must not open a new "=C3=A9". Lower-case hex, capitals such as "=C3=89", soft line
// breaks and escapes outside the table pass through as written.
INSTANTIATE_TEST_SUITE_P(Parsing, Decodage,
    testing::Values(CasDecodage{"EAcute", "=C3=A9", "\xC3\xA9"},
        CasDecodage{"EncodedEqualsIsNotReadAgain", "=3DC3=A9", "=C3=A9"},
        CasDecodage{"LowerCaseHexStays", "=c3=a9", "=c3=a9"},
        CasDecodage{"UpperCaseLetterStays", "=C3=89cole", "=C3=89cole"},
        CasDecodage{"EveryLetterOfTheTable",
            "=C3=A0=C3=A2=C3=A4=C3=A7=C3=A8=C3=A9=C3=AA=C3=AB=C3=AE=C3=AF=C3=B4=C3=B6=C3=B9=C3=BB=C3=BC",
            "àâäçèéêëîïôöùûü"},
        CasDecodage{"TabSpaceCommaEquals", "a=09b=20c=2Cd=3De", "a\tb c,d=e"},
        CasDecodage{"SoftLineBreakStays", "pr=C3=A9f=", "préf="},
        CasDecodage{"OtherEscapesStay", "=E9=3F=C3=A1=0D=0A", "=E9=3F=C3=A1=0D=0A"},
        CasDecodage{"CutEscapeAtEnd", "caf=C3=A", "caf=C3=A"},
        CasDecodage{"EqualsBeforeEscape", "==C3=A9", "=\xC3\xA9"},
        CasDecodage{"EncodedEqualsBeforeSpace", "=3D20", "=20"},
        CasDecodage{"NulAndHighBytesPass", std::string("\0\xFF=20", 5), std::string("\0\xFF ", 3)},
        CasDecodage{"Empty", "", ""}),
    test::NomDuCas<CasDecodage>);

// The decoding is defined as 19 replacements made one after the other, each in
// one pass that never looks again at what it put in.
std::string DecodeRemplacementParRemplacement(std::string texte)
{
    // "=3D" has to come last. For "=3D20" the "=20" pass finds nothing and the last pass gives
    // "=20"; with "=3D" first, that "=20" would then turn into a space.
    const std::vector<std::pair<std::string, std::string>> remplacements = {
        {"=C3=A0", "\xC3\xA0"},
        {"=C3=A2", "\xC3\xA2"},
        {"=C3=A4", "\xC3\xA4"},
        {"=C3=A7", "\xC3\xA7"},
        {"=C3=A8", "\xC3\xA8"},
        {"=C3=A9", "\xC3\xA9"},
        {"=C3=AA", "\xC3\xAA"},
        {"=C3=AB", "\xC3\xAB"},
        {"=C3=AE", "\xC3\xAE"},
        {"=C3=AF", "\xC3\xAF"},
        {"=C3=B4", "\xC3\xB4"},
        {"=C3=B6", "\xC3\xB6"},
        {"=C3=B9", "\xC3\xB9"},
        {"=C3=BB", "\xC3\xBB"},
        {"=C3=BC", "\xC3\xBC"},
        {"=09", "\t"},
        {"=20", " "},
        {"=2C", ","},
        {"=3D", "="},
    };
    for (const auto& [sequence, par] : remplacements) {
        std::string resultat;
        std::size_t depuis = 0;
        // The search runs on texte while the output goes to resultat, so replaced text is not
        // searched in the same pass: "=3D3D" gives "=3D". depuis is the first byte not copied yet.
        for (auto trouve = texte.find(sequence); trouve != std::string::npos; trouve = texte.find(sequence, depuis)) {
            resultat.append(texte, depuis, trouve - depuis).append(par);
            depuis = trouve + sequence.size();
        }
        // Copies what follows the last match, or the whole text when nothing matched and depuis is
        // still 0.
        texte = resultat.append(texte, depuis);
    }
    return texte;
}

TEST(Decodage, SameAsTheReplacementsOneAfterTheOther)
{
    // Lines built from the pieces of the escapes, so that sequences touch,
    // overlap and break off in every way.
    const std::vector<std::string> morceaux
        = {"=", "C3", "=A9", "=3D", "3D", "=20", "20", "=C3=", "A", "B", "9", "C", "0", "2", "x", " "};
    // A fixed seed makes a failing line come back on the next run with the same standard library.
    std::mt19937 alea(20091112);
    std::uniform_int_distribution<std::size_t> choix(0, morceaux.size() - 1);
    for (int essai = 0; essai < 20000; ++essai) {
        // Twelve random pieces can form a sequence across their joins, as "=C3=" + "A" + "9" does.
        std::string ligne;
        for (int i = 0; i < 12; ++i)
            ligne += morceaux[choix(alea)];
        ASSERT_EQ(QPToUTF8(ligne), DecodeRemplacementParRemplacement(ligne)) << ligne;
    }
}

}  // namespace
