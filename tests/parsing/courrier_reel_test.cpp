// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "support/dossier_temporaire.h"

namespace fs = std::filesystem;

namespace {

// Each reply as a mail program wrote it, beside what its respondent typed:
// the sender's record on the first line, then one line per field.
std::vector<std::string> Styles()
{
    std::vector<std::string> styles;
    for (const auto& entree : fs::directory_iterator(test::Fixture("parsing/courrier_reel")))
        if (entree.path().extension() == ".eml")
            styles.push_back(entree.path().stem().string());
    // directory_iterator gives its entries in no specified order, so the sort is what keeps the
    // tests in one order across file systems.
    std::sort(styles.begin(), styles.end());
    return styles;
}

std::vector<std::string> Lignes(const std::string& texte)
{
    std::vector<std::string> lignes;
    // getline splits at "\n" and drops it, so a final line break adds no line: "a\n\n" gives "a"
    // and an empty line, which is how a last empty field is written.
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);)
        lignes.push_back(ligne);
    return lignes;
}

class CourrierReel : public testing::TestWithParam<std::string> {};

TEST_P(CourrierReel, ReachesTheTableAsTyped)
{
    const std::string base = test::Fixture("parsing/courrier_reel/" + GetParam());
    const auto reponse = parsing::TexteDeReponse(test::LitOctets(base + ".eml"));
    ASSERT_TRUE(reponse.estMessage);
    const auto questionnaire = parsing::ExtraisLesChampsTexte(reponse.texte);
    // Comparing the whole list checks the number of fields too: with NbreChamps at 0 or -1 the
    // list holds the sender alone.
    std::vector<std::string> lu{questionnaire.Champ[0]};
    for (int i = 1; i <= questionnaire.NbreChamps; ++i)
        lu.push_back(questionnaire.Champ[i]);
    EXPECT_EQ(lu, Lignes(test::LitOctets(base + ".attendu")));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CourrierReel, testing::ValuesIn(Styles()), [](const testing::TestParamInfo<std::string>& info) {
        // GoogleTest takes letters, digits and underscores in a test name, so "a-b" becomes "a_b".
        // Two file names that differ only in such characters would collide.
        std::string nom;
        for (const char c : info.param)
            nom.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        return nom;
    });

}  // namespace
