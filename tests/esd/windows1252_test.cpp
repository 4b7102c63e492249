#include <gtest/gtest.h>

#include <string>

#include "esd/windows1252.h"

namespace {

// Long runs of ASCII are copied in blocks: a character at any place of a run,
// at either side of a block boundary, must be seen.
TEST(Windows1252, FindsACharacterAnywhereInALongText)
{
    for (std::size_t place = 0; place <= 20; ++place) {
        std::string texte(20, 'a');
        std::string attendu = texte;
        texte.insert(place, "\xc3\xa9");
        attendu.insert(place, "\xe9");
        EXPECT_EQ(esd::Utf8VersWindows1252(texte), attendu) << place;

        std::string coupe(20, 'a');
        coupe.insert(place, "\xc3");
        EXPECT_EQ(esd::Utf8VersWindows1252(coupe), coupe) << place;
    }
}

TEST(Windows1252, AppendsEveryCharacter)
{
    std::string sortie = "d\xe9" "but;";
    esd::AjouteEnWindows1252(sortie, "\xc3\xa9t\xc3\xa9 \xe2\x88\x9e");
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?");
    esd::AjouteEnWindows1252(sortie, "encore \xf0\x9f\x98\x80");
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?encore ?");
    // Not UTF-8: the bytes of an older answer file, already Windows-1252.
    esd::AjouteEnWindows1252(sortie, ";\xc3\xa9 caf\xe9");
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?encore ?;\xc3\xa9 caf\xe9");
    esd::AjouteEnWindows1252(sortie, "");
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?encore ?;\xc3\xa9 caf\xe9");
}

struct CasUtf8 {
    const char* nom;
    const char* texte;
    bool valide;
};

class Utf8ValideTest : public testing::TestWithParam<CasUtf8> {};

TEST_P(Utf8ValideTest, TellsWellFormedUtf8)
{
    EXPECT_EQ(esd::EstUtf8Valide(GetParam().texte), GetParam().valide);
}

INSTANTIATE_TEST_SUITE_P(Textes, Utf8ValideTest, testing::Values(
    CasUtf8{"Ascii", "abc;\x01", true},
    CasUtf8{"Accents", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", true},
    CasUtf8{"Emoji", "\xf0\x9f\x98\x80", true},
    CasUtf8{"Latin1", "caf\xe9", false},
    CasUtf8{"CutShort", "a\xc3", false},
    CasUtf8{"OverlongSemicolon", "\xc0\xbb", false},
    CasUtf8{"Surrogate", "\xed\xa0\x80", false},
    CasUtf8{"PastUnicode", "\xf4\x90\x80\x80", false},
    CasUtf8{"StrayContinuation", "\x80", false}),
    [](const testing::TestParamInfo<CasUtf8>& info) { return std::string(info.param.nom); });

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
    EXPECT_EQ(esd::Utf8VersWindows1252(utf8), tous);
}

} // namespace
