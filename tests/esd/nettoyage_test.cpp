// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "esd/nettoyage.h"

using esd::OteCaractIllegaux;

namespace {

// Checks by example how OteCaractIllegaux cleans a text: angle brackets become round ones, control
// bytes other than NUL become spaces, some punctuation is dropped, and a dash that would come
// first becomes an underscore. The last test cleans twice to see that the second pass changes
// nothing.
TEST(Nettoyage, CleansNamesTakenFromMessages)
{
    EXPECT_EQ(OteCaractIllegaux("\"Jean Dupont\" <jean@exemple.fr>"), "Jean Dupont (jean@exemple.fr)");
    EXPECT_EQ(OteCaractIllegaux("Sortie 12/03/2009 14:30"), "Sortie 12032009 1430");
    EXPECT_EQ(OteCaractIllegaux("??**"), "");
    EXPECT_EQ(OteCaractIllegaux(" a\\b|c. "), " abc. ");
    EXPECT_EQ(OteCaractIllegaux(std::string("\x01\xc3\xa9\0", 4)), std::string(" \xc3\xa9\0", 4));
}

// A reference or a sender written to act on a terminal or on a shell command.
TEST(Nettoyage, NamesHoldNoControlCharacterAndBeginWithNoDash)
{
    EXPECT_EQ(OteCaractIllegaux("Sortie\x1b]0;pirate\x07\x1b[1A\x1b[2K 02"), "Sortie ]0;pirate  [1A [2K 02");
    EXPECT_EQ(OteCaractIllegaux("a\tb\x7f\x1f"), "a b  ");
    EXPECT_EQ(OteCaractIllegaux("-rf"), "_rf");
    // Leading spaces do not hide the dash, and of two dashes just the first is replaced.
    EXPECT_EQ(OteCaractIllegaux(" --help (x@y)"), " _-help (x@y)");
    EXPECT_EQ(OteCaractIllegaux("\x1b-x"), " _x");
    // The slash is dropped, which makes the dash the first character of the result: the test for a
    // dash has to look at what remains.
    EXPECT_EQ(OteCaractIllegaux("/-x"), "_x");
    EXPECT_EQ(OteCaractIllegaux("Jean-Marie - Paris"), "Jean-Marie - Paris");
}

TEST(Nettoyage, IsIdempotent)
{
    for (const std::string sale : {"<a>\"b:c/d\\e?f*g|h", "\x01-x\x7f", "/-y"})
        EXPECT_EQ(OteCaractIllegaux(OteCaractIllegaux(sale)), OteCaractIllegaux(sale));
}

}  // namespace
