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
#include "verifie_reponse.h"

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
    const auto questionnaire = parsing::ExtraisReponse(reponse.texte);
    std::vector<std::string> lu{questionnaire.expediteur()};
    for (int i = 1; i <= questionnaire.nombreDeChamps(); ++i)
        lu.emplace_back(questionnaire.champ(i));
    EXPECT_EQ(lu, Lignes(test::LitOctets(base + ".attendu")));
}

// As many labels as fields, each the text its respondent read before the
// field, without quote marks, in the answer text file as in the message.
TEST_P(CourrierReel, LabelsEachFieldWithTheTextBeforeIt)
{
    const std::string base = test::Fixture("parsing/courrier_reel/" + GetParam());
    const std::string message = test::LitOctets(base + ".eml");
    const std::string texte = parsing::TexteDeReponse(message).texte;
    const auto questionnaire = parsing::ExtraisReponse(texte);
    EXPECT_TRUE(fuzz::EstBienFormee(questionnaire, texte));
    for (int i = 1; i <= questionnaire.nombreDeChamps(); ++i)
        EXPECT_FALSE(questionnaire.libelle(i).starts_with('>')) << i;
    EXPECT_TRUE(fuzz::EstBienFormee(parsing::ExtraisReponse(message), message));
}

// Every message and answer file the tests and the examples hold, read as the
// collection reads a message and as the tally reads an answer file.
TEST(Libelles, EveryFixtureLabelsEachFieldWithTheTextBeforeIt)
{
    int lus = 0;
    for (const fs::path& racine : {fs::path(TALVORIN_TESTS_DIR), fs::path(TALVORIN_TESTS_DIR) / "../examples"}) {
        for (const auto& entree : fs::recursive_directory_iterator(racine)) {
            const auto extension = entree.path().extension();
            if (!entree.is_regular_file() || (extension != ".eml" && extension != ".txt"))
                continue;
            ++lus;
            const std::string octets = test::LitOctets(entree.path().string());
            const std::string texte = parsing::TexteDeReponse(octets).texte;
            EXPECT_TRUE(fuzz::EstBienFormee(parsing::ExtraisReponse(texte), texte)) << entree.path();
            EXPECT_TRUE(fuzz::EstBienFormee(parsing::ExtraisReponse(octets), octets)) << entree.path();
        }
    }
    EXPECT_GT(lus, 50);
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
