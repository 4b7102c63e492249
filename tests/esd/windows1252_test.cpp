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
        EXPECT_EQ(esd::Utf8VersWindows1252(coupe), "") << place;
    }
}

TEST(Windows1252, AppendsOrLeavesTheTextAsItWas)
{
    std::string sortie = "d\xe9" "but;";
    EXPECT_TRUE(esd::AjouteEnWindows1252(sortie, "\xc3\xa9t\xc3\xa9 \xe2\x88\x9e"));
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?");
    EXPECT_FALSE(esd::AjouteEnWindows1252(sortie, "encore \xf0\x9f\x98\x80"));
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?");
    EXPECT_TRUE(esd::AjouteEnWindows1252(sortie, ""));
    EXPECT_EQ(sortie, "d\xe9" "but;\xe9t\xe9 ?");
}

} // namespace
