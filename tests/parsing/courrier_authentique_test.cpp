// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "parsing/extraction.h"
#include "esd/windows1252.h"
#include "parsing/texte_reponse.h"
#include "support/dossier_temporaire.h"
#include "verifie_reponse.h"

namespace fs = std::filesystem;

namespace {

// Genuine messages of real mail programs, kept outside the project: each must
// read as a mail message with a decoded sender and a UTF-8 text.
const fs::path Authentiques = fs::path(TALVORIN_TESTS_DIR) / "../../shared/real-mail/genuine";

TEST(CourrierAuthentique, EveryMessageReadsWithItsSenderAndText)
{
    if (!fs::is_directory(Authentiques))
        GTEST_SKIP() << "No folder of genuine messages beside the project.";
    int lus = 0;
    for (const auto& entree : fs::directory_iterator(Authentiques)) {
        if (entree.path().extension() != ".eml")
            continue;
        ++lus;
        const auto reponse = parsing::TexteDeReponse(test::LitOctets(entree.path().string()));
        const std::string nom = entree.path().filename().string();
        ASSERT_TRUE(reponse.estMessage) << nom;
        EXPECT_TRUE(esd::EstUtf8Valide(reponse.texte)) << nom;
        const auto questionnaire = parsing::ExtraisReponse(reponse.texte);
        EXPECT_EQ(questionnaire.nombreDeChamps(), 0) << nom;
        EXPECT_TRUE(fuzz::EstBienFormee(questionnaire, reponse.texte)) << nom;
        EXPECT_FALSE(questionnaire.expediteur().empty()) << nom;
        EXPECT_EQ(questionnaire.expediteur().find("=?"), std::string::npos)
            << nom << ": " << questionnaire.expediteur();
        const auto corps = reponse.texte.find("\r\n\r\n");
        ASSERT_NE(corps, std::string::npos) << nom;
        // Only the respondent's text: no part header of the message's MIME structure.
        EXPECT_EQ(reponse.texte.find("\r\nContent-Type:", corps), std::string::npos) << nom;
    }
    EXPECT_GT(lus, 0);
}

}  // namespace
