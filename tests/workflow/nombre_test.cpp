// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/nom_du_cas.h"
#include "workflow/nombre.h"

namespace {

// Checks how a free-form answer is read as a number. Each case gives a text with the value
// expected, or none, and says whether the reading was approximate; one parameterised test passes
// the text to `LisNombre` and compares both results.
struct CasNombre {
    std::string nom;
    std::string texte;
    std::optional<double> valeur;  // nothing: not a number
    bool approchee = false;
};

class LectureDeNombre : public testing::TestWithParam<CasNombre> {};

TEST_P(LectureDeNombre, ReadsAnAnswerAsTheSummaryCountsIt)
{
    const CasNombre& cas = GetParam();
    const auto lecture = workflow::LisNombre(cas.texte);
    // Both sides must agree on whether there is a number before either value is read, since
    // reading an empty optional is undefined.
    ASSERT_EQ(lecture.has_value(), cas.valeur.has_value());
    if (!lecture)
        return;
    EXPECT_DOUBLE_EQ(lecture->valeur, *cas.valeur);
    EXPECT_EQ(lecture->approchee, cas.approchee);
}

// Plain figures with a sign or decimal mark are exact; blanks, leading zeros, words or a trailing
// remark make the reading approximate. A number at the start is not enough: "1 – à confirmer"
// gives 1, but "3 000", "10h30" and the date give nothing. A number word must stand whole, so
// "deuxième" is not 2, and "trente" is not read at all.
INSTANTIATE_TEST_SUITE_P(Workflow, LectureDeNombre,
    testing::Values(CasNombre{"Digits", "12", 12}, CasNombre{"Negative", "-3", -3},
        CasNombre{"DecimalComma", "4,5", 4.5}, CasNombre{"DecimalPoint", "-1.5", -1.5},
        CasNombre{"BlanksAround", " 7\xc2\xa0", 7, true}, CasNombre{"LeadingZero", "007", 7, true},
        CasNombre{"NumberThenParenthesis", "2 (peut-\xc3\xaatre 3)", 2, true},
        CasNombre{"NumberThenDashAndWords", "1 \xe2\x80\x93 \xc3\xa0 confirmer", 1, true},
        CasNombre{"DecimalThenUnit", "3,5 km", 3.5, true}, CasNombre{"WordAlone", "deux", 2, true},
        CasNombre{"WordCapitalised", "Trois", 3, true}, CasNombre{"WordWithAccent", "z\xc3\xa9ro", 0, true},
        CasNombre{"WordUpperCaseAccent", "Z\xc3\x89RO", 0, true}, CasNombre{"HyphenatedWord", "dix-sept", 17, true},
        CasNombre{"Twenty", "vingt", 20, true}, CasNombre{"FeminineOne", "une", 1, true},
        CasNombre{"WordThenWords", "quatre (avec les enfants)", 4, true}, CasNombre{"Date", "2024-05-14", std::nullopt},
        CasNombre{"NumeroSign",
            "n\xc2\xb0"
            "3",
            std::nullopt},
        CasNombre{"Telephone", "06 12 34 56 78", std::nullopt}, CasNombre{"Time", "10h30", std::nullopt},
        CasNombre{"RangeOfFigures", "3 000", std::nullopt}, CasNombre{"WordPastTwenty", "trente", std::nullopt},
        CasNombre{"WordInsideAnother", "deuxième", std::nullopt}, CasNombre{"Text", "oui", std::nullopt},
        CasNombre{"Empty", "", std::nullopt}, CasNombre{"Blanks", " \xe2\x80\xaf ", std::nullopt},
        CasNombre{"SignAlone", "-", std::nullopt}),
    test::NomDuCas<CasNombre>);

}  // namespace
