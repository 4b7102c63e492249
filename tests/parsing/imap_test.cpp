// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/nom_du_cas.h"

#include <string>
#include <vector>

#include "parsing/reponse_imap.h"
#include "parsing/utf7_imap.h"

namespace {

using parsing::LecteurReponsesImap;
using parsing::ReponseImap;
using parsing::ValeurImap;
using Resultat = LecteurReponsesImap::Resultat;

// The responses read from bytes that arrive one at a time, as a slow network
// may hand them over.
std::vector<ReponseImap> LisOctetParOctet(const std::string& octets, Resultat& dernier, std::size_t limite = 1000)
{
    LecteurReponsesImap lecteur(limite);
    std::vector<ReponseImap> reponses;
    dernier = Resultat::Incomplete;
    for (const char c : octets) {
        lecteur.ajoute(std::string(1, c));
        ReponseImap reponse;
        while ((dernier = lecteur.suivante(reponse)) == Resultat::Complete)
            reponses.push_back(reponse);
        if (dernier == Resultat::Malformee)
            break;
    }
    return reponses;
}

TEST(ReponseImap, ReadsAFetchWithItsLiteralWhateverItHolds)
{
    const std::string corps = "From: a@b\r\n\r\n) \"{3}\r\n*";
    Resultat dernier;
    const auto reponses = LisOctetParOctet("* 12 FETCH (UID 34 BODY[] {" + std::to_string(corps.size()) + "}\r\n"
            + corps + " FLAGS (\\Seen))\r\nt2 OK [READ-ONLY] Fetch completed (0.001 + 0.000 secs).\r\n",
        dernier);
    ASSERT_EQ(reponses.size(), 2u);
    EXPECT_EQ(dernier, Resultat::Incomplete);
    const ReponseImap& fetch = reponses[0];
    EXPECT_EQ(fetch.etiquette, "*");
    EXPECT_TRUE(fetch.statut.empty());
    ASSERT_EQ(fetch.valeurs.size(), 3u);
    EXPECT_EQ(fetch.valeurs[1].texte, "FETCH");
    const auto& liste = fetch.valeurs[2].liste;
    ASSERT_EQ(liste.size(), 6u);
    EXPECT_EQ(liste[2].texte, "BODY[]");
    EXPECT_EQ(liste[3].genre, ValeurImap::Genre::Chaine);
    EXPECT_EQ(liste[3].texte, corps);
    EXPECT_EQ(liste[5].liste.at(0).texte, "\\Seen");
    EXPECT_EQ(reponses[1].etiquette, "t2");
    EXPECT_EQ(reponses[1].statut, "OK");
    EXPECT_EQ(reponses[1].code, "READ-ONLY");
    EXPECT_EQ(reponses[1].texte, "Fetch completed (0.001 + 0.000 secs).");
}

TEST(ReponseImap, ReadsStatusTextAsTextAndListsAsValues)
{
    Resultat dernier;
    const auto reponses = LisOctetParOctet("* LIST (\\HasNoChildren) \"/\" \"R&AOk-ponses/\\\"2024\\\"\"\r\n"
                                           "* LIST () NIL INBOX\r\n"
                                           "t1 no [NONEXISTENT] Mailbox doesn't exist: ((x\r\n"
                                           "+ go ahead\r\n",
        dernier);
    ASSERT_EQ(reponses.size(), 4u);
    EXPECT_EQ(reponses[0].valeurs.at(3).texte, "R&AOk-ponses/\"2024\"");
    EXPECT_EQ(reponses[1].valeurs.at(2).genre, ValeurImap::Genre::Nil);
    EXPECT_EQ(reponses[2].statut, "NO");
    EXPECT_EQ(reponses[2].code, "NONEXISTENT");
    EXPECT_EQ(reponses[2].texte, "Mailbox doesn't exist: ((x");
    EXPECT_EQ(reponses[3].etiquette, "+");
}

struct CasMalforme {
    std::string nom;
    std::string octets;
};

class ReponseImapMalformee : public testing::TestWithParam<CasMalforme> {};

// Told as malformed, at once, without waiting for bytes that would never do.
TEST_P(ReponseImapMalformee, IsRefused)
{
    Resultat dernier;
    LisOctetParOctet(GetParam().octets, dernier, 100);
    EXPECT_EQ(dernier, Resultat::Malformee);
}

INSTANTIATE_TEST_SUITE_P(Cas, ReponseImapMalformee,
    testing::Values(CasMalforme{"LiteralOverTheLimit", "* 1 FETCH (BODY[] {101}\r\n"},
        CasMalforme{"LiteralsOverTheLimitTogether", "* 1 FETCH (A {60}\r\n" + std::string(60, 'x') + " B {60}\r\n"},
        CasMalforme{"HugeLiteralSize", "* 1 FETCH (BODY[] {99999999999999999999}\r\n"},
        CasMalforme{"UnclosedList", "* 1 FETCH (UID 3\r\n"}, CasMalforme{"StrayParenthesis", "* 1 FETCH UID 3)\r\n"},
        CasMalforme{"UnclosedString", "* LIST () \"/\" \"abc\r\n"},
        CasMalforme{"NestedTooDeep", "* X " + std::string(40, '(') + std::string(40, ')') + "\r\n"},
        CasMalforme{"UnclosedCode", "t1 OK [UIDVALIDITY 3\r\n"}, CasMalforme{"EmptyLine", "\r\n"},
        CasMalforme{"LineOverTheLimit", "* " + std::string(parsing::LimiteLigneImap + 1, 'a')}),
    test::NomDuCas<CasMalforme>);

struct CasUtf7 {
    std::string nom;
    std::string imap;
    std::string utf8;
};

class Utf7Imap : public testing::TestWithParam<CasUtf7> {};

TEST_P(Utf7Imap, DecodesAndEncodesBothWays)
{
    EXPECT_EQ(parsing::DecodeUtf7Imap(GetParam().imap), GetParam().utf8);
    EXPECT_EQ(parsing::EncodeUtf7Imap(GetParam().utf8), GetParam().imap);
}

INSTANTIATE_TEST_SUITE_P(Cas, Utf7Imap,
    testing::Values(CasUtf7{"Ascii", "INBOX/Sondage 2024", "INBOX/Sondage 2024"},
        CasUtf7{"Accent", "R&AOk-ponses", "R\xc3\xa9ponses"}, CasUtf7{"Ampersand", "A&-B", "A&B"},
        CasUtf7{"AccentsInARow", "&AOkA6A-t&AOk-", "\xc3\xa9\xc3\xa8t\xc3\xa9"},
        CasUtf7{"Japanese", "&ZeVnLIqe-", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
        CasUtf7{"OutsideTheBasicPlane", "&2D3eAA-", "\xf0\x9f\x98\x80"}),
    test::NomDuCas<CasUtf7>);

TEST(Utf7Imap, RefusesWhatNoServerMaySend)
{
    for (const std::string nom : {"R&AOk", "&AOk/-", "&-&", "&AGE-", "&2D0-", "&AO-", "a\x01", "\xc3\xa9"})
        EXPECT_FALSE(parsing::DecodeUtf7Imap(nom)) << nom;
    EXPECT_FALSE(parsing::EncodeUtf7Imap("\xc3"));
}

}  // namespace
