// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/nom_du_cas.h"

#include <ostream>
#include <string>

#include "parsing/flowed.h"

using parsing::DeplieFlowed;

namespace {

// delSp tells whether the space that marks a wrapped line is removed when the lines are joined:
// "arri \nverons" gives "arriverons" with it and "arri verons" without.
struct CasFlowed {
    const char* nom;
    std::string texte;
    bool delSp;
    std::string deplie;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CasFlowed& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

class Flowed : public testing::TestWithParam<CasFlowed> {};

TEST_P(Flowed, JoinsWhatTheSenderWrapped)
{
    EXPECT_EQ(DeplieFlowed(GetParam().texte, GetParam().delSp), GetParam().deplie);
}

// A line ending in a space joins the next one if both have the same quote depth; "-- " is exempt.
// One leading space is removed as stuffing, so " >" gives a plain ">" and not a quote mark. Quote
// marks come out spaced, ">>" as "> >", and "\r\n" becomes "\n". The literal is split after "\x99"
// because the "a" of "avance" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Parsing, Flowed,
    testing::Values(
        CasFlowed{"FixedLinesStay", "Nom : -|Rousseau|-\nNombre : -|3|-", false, "Nom : -|Rousseau|-\nNombre : -|3|-"},
        CasFlowed{"WrappedLinesJoin",
            "Remarques : -|Nous arriverons un peu en \nretard, merci \nd\xE2\x80\x99"
            "avance !|-\nFin",
            false, "Remarques : -|Nous arriverons un peu en retard, merci d’avance !|-\nFin"},
        CasFlowed{"DelSpDropsTheWrappingSpace", "Remarques : -|Nous arri \nverons|-", true,
            "Remarques : -|Nous arriverons|-"},
        CasFlowed{"WithoutDelSpTheSpaceStays", "Remarques : -|Nous arri \nverons|-", false,
            "Remarques : -|Nous arri verons|-"},
        CasFlowed{
            "SpaceStuffingRemoved", " From the club\n  -|3|-\n >\xC2\xA0x", false, "From the club\n -|3|-\n>\xC2\xA0x"},
        CasFlowed{"QuotedLinesJoinAtTheirDepth", ">> Nombre : \n>> -| |-\n> Remarques : \n> -| |-", false,
            "> > Nombre : -| |-\n> Remarques : -| |-"},
        CasFlowed{"QuoteMarksThenStuffing", "> Remarques : -|Nous \n> arriverons|-", false,
            "> Remarques : -|Nous arriverons|-"},
        CasFlowed{"WrappedLineBeforeAnotherDepthEndsItsParagraph", "Oui, \n> Nombre : -| |-", false,
            "Oui, \n> Nombre : -| |-"},
        CasFlowed{"SignatureSeparatorNeverWraps", "Jean \nDupont\n-- \nJean Dupont\n> -- \n> Club", false,
            "Jean Dupont\n-- \nJean Dupont\n> -- \n> Club"},
        CasFlowed{"EmptyLinesAndEmptyQuotedLines", "a\n\n>\n> \n>>\nb", false, "a\n\n>\n>\n> >\nb"},
        CasFlowed{"WindowsLineEnds", "Nous \r\narriverons\r\n", false, "Nous arriverons\n"},
        CasFlowed{"FinalLineBreakKept", "un \ndeux\n", false, "un deux\n"},
        CasFlowed{"LastLineWrapped", "un ", false, "un "}, CasFlowed{"Empty", "", false, ""}),
    test::NomDuCas<CasFlowed>);

TEST(Flowed, ThousandsOfWrappedLinesMakeOneLine)
{
    // All the lines have depth one, so the "> " of each continuation must go and a single one
    // remains at the start. attendu is built without it, and the prefix is added once in the
    // comparison. The last line has no trailing space and closes the paragraph.
    std::string texte;
    std::string attendu;
    for (int i = 0; i < 100000; ++i) {
        texte += "> mot \n";
        attendu += "mot ";
    }
    texte += "> fin";
    EXPECT_EQ(DeplieFlowed(texte, false), "> " + attendu + "fin");
}

}  // namespace
