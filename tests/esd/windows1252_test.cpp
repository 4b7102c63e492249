// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/nom_du_cas.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "esd/windows1252.h"

namespace {

// As the exports convert a cell: appended to what they hold. Also checks the
// count of characters made "?", one per "?" that was not in the text.
std::string EnWindows1252(const std::string& texte)
{
    std::string sortie = "<";
    const std::size_t perdus = esd::AjouteEnWindows1252(sortie, texte);
    std::string_view converti(sortie);
    converti.remove_prefix(1);
    EXPECT_EQ(perdus,
        static_cast<std::size_t>(
            std::count(converti.begin(), converti.end(), '?') - std::count(texte.begin(), texte.end(), '?')))
        << texte;
    return std::string(converti);
}

TEST(Windows1252, ConvertsFromUtf8)
{
    EXPECT_EQ(EnWindows1252("abc"), "abc");
    EXPECT_EQ(EnWindows1252("Expéditeur"),
        "Exp\xe9"
        "diteur");
    EXPECT_EQ(EnWindows1252("\xe2\x82\xac \xc5\x93"), "\x80 \x9c");  // euro, oe
    EXPECT_EQ(EnWindows1252("\xe2\x88\x9e"), "?");  // infinity
    // Text that is not UTF-8 is already Windows-1252: its bytes stay.
    EXPECT_EQ(EnWindows1252("a\xc3"), "a\xc3");  // cut short
    EXPECT_EQ(EnWindows1252("a\xc3\x41"), "a\xc3\x41");  // bad continuation
    EXPECT_EQ(EnWindows1252("\xf0\x9f\x98\x80"), "?");  // four bytes: a character
    EXPECT_EQ(EnWindows1252("a\xc0\xbb"), "a\xc0\xbb");  // overlong ";"
    EXPECT_EQ(EnWindows1252("a\xe0\x80\xbc"), "a\xe0\x80\xbc");  // overlong "<"
    EXPECT_EQ(EnWindows1252("a\xed\xa0\x80"), "a\xed\xa0\x80");  // surrogate
    EXPECT_EQ(EnWindows1252("\xc2\x81\xc2\x80"), "\x81?");  // undefined byte kept
}

// Long runs of ASCII are copied in blocks: a character at any place of a run,
// at either side of a block boundary, must be seen.
TEST(Windows1252, FindsACharacterAnywhereInALongText)
{
    for (std::size_t place = 0; place <= 20; ++place) {
        std::string texte(20, 'a');
        std::string attendu = texte;
        texte.insert(place, "\xc3\xa9");
        attendu.insert(place, "\xe9");
        EXPECT_EQ(EnWindows1252(texte), attendu) << place;

        std::string coupe(20, 'a');
        coupe.insert(place, "\xc3");
        EXPECT_EQ(EnWindows1252(coupe), coupe) << place;
    }
}

TEST(Windows1252, AppendsEveryCharacter)
{
    // The literal is cut in two because a hex escape takes in the hex digits that follow it: the b
    // of "but" would become part of \xe9.
    std::string sortie = "d\xe9"
                         "but;";
    // What sortie already holds is not valid UTF-8, so the choice between converting and copying
    // has to rest on the appended text alone. The infinity sign has no byte in Windows-1252 and
    // becomes a question mark.
    esd::AjouteEnWindows1252(sortie, "\xc3\xa9t\xc3\xa9 \xe2\x88\x9e");
    EXPECT_EQ(sortie,
        "d\xe9"
        "but;\xe9t\xe9 ?");
    // The four bytes of the emoji are one character, and so give one question mark.
    esd::AjouteEnWindows1252(sortie, "encore \xf0\x9f\x98\x80");
    EXPECT_EQ(sortie,
        "d\xe9"
        "but;\xe9t\xe9 ?encore ?");
    // Not UTF-8: the bytes of an older answer file, already Windows-1252.
    esd::AjouteEnWindows1252(sortie, ";\xc3\xa9 caf\xe9");
    // The well-formed \xc3\xa9 keeps its two bytes too: the lone \xe9 at the end decides for the
    // whole appended text.
    EXPECT_EQ(sortie,
        "d\xe9"
        "but;\xe9t\xe9 ?encore ?;\xc3\xa9 caf\xe9");
    esd::AjouteEnWindows1252(sortie, "");
    EXPECT_EQ(sortie,
        "d\xe9"
        "but;\xe9t\xe9 ?encore ?;\xc3\xa9 caf\xe9");
}

struct CasUtf8 {
    const char* nom;
    // A C string ends at its first NUL, so a case of this table cannot hold one.
    const char* texte;
    bool valide;
};

class Utf8ValideTest : public testing::TestWithParam<CasUtf8> {};

TEST_P(Utf8ValideTest, TellsWellFormedUtf8)
{
    EXPECT_EQ(esd::EstUtf8Valide(GetParam().texte), GetParam().valide);
}

// Three of the refused texts have the right bit patterns but a forbidden value. \xc0\xbb would be
// 0x3B, a semicolon, which fits in one byte; \xed\xa0\x80 would be the surrogate U+D800;
// \xf4\x90\x80\x80 would be 0x110000, just past the last code point, U+10FFFF.
INSTANTIATE_TEST_SUITE_P(Textes, Utf8ValideTest,
    testing::Values(CasUtf8{"Ascii", "abc;\x01", true}, CasUtf8{"Accents", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", true},
        CasUtf8{"Emoji", "\xf0\x9f\x98\x80", true}, CasUtf8{"Latin1", "caf\xe9", false},
        CasUtf8{"CutShort", "a\xc3", false}, CasUtf8{"OverlongSemicolon", "\xc0\xbb", false},
        CasUtf8{"Surrogate", "\xed\xa0\x80", false}, CasUtf8{"PastUnicode", "\xf4\x90\x80\x80", false},
        CasUtf8{"StrayContinuation", "\x80", false}),
    test::NomDuCas<CasUtf8>);

TEST(Windows1252, ReadsItsBytesAsUtf8)
{
    EXPECT_EQ(esd::Windows1252VersUtf8("caf\xe9 \x80 \x9c\x81"), "caf\xc3\xa9 \xe2\x82\xac \xc5\x93\xc2\x81");
    EXPECT_EQ(esd::Windows1252VersUtf8("abc"), "abc");
    const std::string tous = [] {
        std::string octets;
        for (int c = 1; c < 256; ++c)
            octets.push_back(static_cast<char>(c));
        return octets;
    }();
    const std::string utf8 = esd::Windows1252VersUtf8(tous);
    EXPECT_TRUE(esd::EstUtf8Valide(utf8));
    EXPECT_EQ(EnWindows1252(utf8), tous);
}

struct CasLecture {
    const char* nom;
    std::string octets;
    std::string utf8;
    bool valide;
};

class LectureWindows1252 : public testing::TestWithParam<CasLecture> {};

TEST_P(LectureWindows1252, ReadsBytesThatAreNotUtf8AsTheCodePage)
{
    EXPECT_EQ(esd::Windows1252VersUtf8(GetParam().octets), GetParam().utf8);
    EXPECT_EQ(esd::EstUtf8Valide(GetParam().octets), GetParam().valide);
    EXPECT_TRUE(esd::EstUtf8Valide(esd::Windows1252VersUtf8(GetParam().octets)));
}

// Here the decision is made sequence by sequence, not for the whole text: in the mixed case the
// well-formed letters stay and the lone \xe9 alone is converted. A malformed sequence is read byte
// by byte, so \xed\xa0\x80 becomes U+00ED, U+00A0 and the euro sign, three characters.
INSTANTIATE_TEST_SUITE_P(Windows1252, LectureWindows1252,
    testing::Values(CasLecture{"Empty", "", "", true},
        CasLecture{"Ascii", "From: a@b.fr\r\n", "From: a@b.fr\r\n", true},
        CasLecture{
            "Latin1Letters", "v\xe9g\xe9tarien \xe0 No\xebl", "v\xc3\xa9g\xc3\xa9tarien \xc3\xa0 No\xc3\xabl", false},
        CasLecture{"CodePageSpecials", "\x80 \x9c\x85 \x92", "\xe2\x82\xac \xc5\x93\xe2\x80\xa6 \xe2\x80\x99", false},
        CasLecture{
            "UndefinedBytesAsControls", "\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d", false},
        CasLecture{"Utf8KeptWhole", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
            "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        CasLecture{"MixedKeepsEachItsOwn", "\xc3\xa9t\xc3\xa9 \xe9t\xe9", "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", false},
        CasLecture{"CutSequenceAtTheEnd", "caf\xc3", "caf\xc3\x83", false},
        CasLecture{"OverlongForm", "\xc0\xbb", "\xc3\x80\xc2\xbb", false},
        CasLecture{"Surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac", false},
        CasLecture{"BeyondUnicode", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac", false}),
    test::NomDuCas<CasLecture>);

// The scan goes eight ASCII bytes at a time: a letter anywhere must be seen.
TEST(Windows1252, ReadsALetterAnywhereInALongText)
{
    for (std::size_t place = 0; place <= 20; ++place) {
        std::string texte(20, 'a');
        std::string attendu = texte;
        texte.insert(place, "\xe9");
        attendu.insert(place, "\xc3\xa9");
        EXPECT_EQ(esd::Windows1252VersUtf8(texte), attendu) << place;
        // \xe9 announces a sequence of three bytes, which the next letter or the end of the text
        // breaks off.
        EXPECT_FALSE(esd::EstUtf8Valide(texte)) << place;
        EXPECT_TRUE(esd::EstUtf8Valide(attendu)) << place;
    }
}

// Every byte is a character of the code page: the reading loses none.
TEST(Windows1252, EveryByteComesBackThroughTheEncoder)
{
    for (int octet = 0x80; octet <= 0xFF; ++octet) {
        const std::string seul(1, static_cast<char>(octet));
        EXPECT_EQ(EnWindows1252(esd::Windows1252VersUtf8(seul)), seul) << octet;
    }
}

}  // namespace
