// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "parsing/mbox.h"

namespace {

const std::string Store = "From a@x Tue Mar 10 18:42:07 2009\r\nFrom: a@x\r\n\r\n-|R|-\r\n\r\n"
                          "From b@x Wed Mar 11 09:00:00 2009\nFrom: b@x\n>From here\nFrom the body\n\n"
                          "From c@x Thu Mar 12 10:00:00 2009\nFrom: c@x";

std::vector<parsing::PlageMessage> EnMorceaux(std::size_t taille)
{
    parsing::DecoupeurMbox decoupeur;
    for (std::size_t debut = 0; debut < Store.size(); debut += taille)
        decoupeur.ajoute(std::string_view(Store).substr(debut, taille));
    return decoupeur.termine();
}

TEST(Mbox, SeparatorsAndTheBlankLineBeforeThemAreLeftOut)
{
    std::vector<std::string> messages;
    for (const auto& plage : EnMorceaux(Store.size())) {
        messages.push_back(Store.substr(plage.debut, plage.longueur));
        EXPECT_EQ(Store.substr(plage.separateur, 5), "From ");
        EXPECT_TRUE(plage.suivant == Store.size() || Store.substr(plage.suivant, 5) == "From ");
    }
    EXPECT_EQ(messages,
        (std::vector<std::string>{
            "From: a@x\r\n\r\n-|R|-\r\n", "From: b@x\n>From here\nFrom the body\n", "From: c@x"}));
}

// Read piece by piece, the store splits as it does held whole, wherever the
// pieces end.
TEST(Mbox, PiecesGiveTheSameMessagesAsTheWhole)
{
    const auto entier = EnMorceaux(Store.size());
    for (std::size_t taille = 1; taille < Store.size(); ++taille)
        EXPECT_EQ(EnMorceaux(taille), entier) << "pieces of " << taille;
}

}  // namespace
