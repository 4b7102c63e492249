// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"

using parsing::TQuestionnaire;
using namespace std::string_literals;

namespace {

// An answer text file as stored, or a stored message as the collection
// reads it: its answer text, extracted in memory.
enum class Variante { Txt, Eml };

TQuestionnaire Extrais(const std::string& octets, Variante variante)
{
    if (variante == Variante::Eml)
        return parsing::ExtraisLesChampsTexte(parsing::TexteDeReponse(octets).texte);
    test::DossierTemporaire dossier;
    const std::string chemin = dossier / "reponse";
    test::EcritOctets(chemin, octets);
    return parsing::ExtraisLesChampsTxt(chemin);
}

// The fields found, Champ[1] to Champ[NbreChamps]; also checks that nothing
// was written above them.
std::vector<std::string> ChampsDe(const TQuestionnaire& q)
{
    std::vector<std::string> champs;
    for (int i = 1; i <= q.NbreChamps; ++i)
        champs.push_back(q.Champ[i]);
    for (int i = std::max(q.NbreChamps + 1, 1); i <= parsing::MaxChamps; ++i)
        EXPECT_EQ(q.Champ[i], "") << "entry " << i;
    return champs;
}

// ---- sender ----

struct CasExpediteur {
    const char* nom;
    std::string ligne;
    std::string attendu;
};

class Expediteur : public testing::TestWithParam<CasExpediteur> {};

TEST_P(Expediteur, IsTakenFromTheFirstSenderLine)
{
    const auto q = Extrais("Subject: Re: Toulouse\r\n" + GetParam().ligne
            + "\r\n\r\n-|Toulouse 02|-\r\n"
              "> From: autre@example.org\r\n",
        Variante::Txt);
    EXPECT_EQ(q.NbreChamps, 1);
    EXPECT_EQ(q.Champ[0], GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Parsing, Expediteur,
    testing::Values(CasExpediteur{"QuotedNameAndAddress", "From: \"Alice Martin\" <alice@example.org>",
                        "Alice Martin (alice@example.org)"},
        CasExpediteur{"BareAddress", "From: alice@example.org", "alice@example.org"},
        CasExpediteur{"Utf8EncodedWordLeftAsWritten", "From: =?utf-8?Q?Chlo=C3=A9_Dubois?= <chloe@example.com>",
            "'Chlo=C3=A9_Dubois' (chloe@example.com)"},
        CasExpediteur{"LowerCaseHeader", "from: alice@example.org", "alice@example.org"},
        CasExpediteur{"IndentedHeader", " \t From: alice@example.org", "alice@example.org"},
        CasExpediteur{"NoSpaceAfterColonLosesFirstCharacter", "From:alice@example.org", "lice@example.org"},
        CasExpediteur{"NothingAfterColon", "From:", ""}, CasExpediteur{"OnlyBlanksAfterColon", "From:    ", ""},
        CasExpediteur{"TrailingBlanksTrimmed", "From: alice@example.org \t ", "alice@example.org"}),
    test::NomDuCas<CasExpediteur>);

// A stored message's From header, read by the mail reader: the display name
// decoded, its blanks folded, then the address.
class ExpediteurDuMessage : public testing::TestWithParam<CasExpediteur> {};

TEST_P(ExpediteurDuMessage, IsDecoded)
{
    const auto q
        = Extrais("Subject: Re: Toulouse\r\n" + GetParam().ligne + "\r\n\r\n-|Toulouse 02|-\r\n", Variante::Eml);
    EXPECT_EQ(q.NbreChamps, 1);
    EXPECT_EQ(q.Champ[0], GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Parsing, ExpediteurDuMessage,
    testing::Values(
        CasExpediteur{"QuotedName", "From: \"Alice Martin\" <alice@example.org>", "Alice Martin (alice@example.org)"},
        CasExpediteur{"BareAddress", "From: alice@example.org", "alice@example.org"},
        CasExpediteur{"Utf8QuotedPrintable", "From: =?utf-8?Q?Chlo=C3=A9_Dubois?= <chloe@example.com>",
            "Chloé Dubois (chloe@example.com)"},
        CasExpediteur{"UpperCaseEncoding", "From: =?UTF-8?q?Ren=C3=A9?= <rene@example.com>", "René (rene@example.com)"},
        CasExpediteur{
            "Latin1", "From: =?iso-8859-1?Q?Ma=EBlle_Rousseau?= <m@example.org>", "Maëlle Rousseau (m@example.org)"},
        CasExpediteur{
            "Base64", "From: =?utf-8?B?Wm/DqSBGb250YWluZQ==?= <z@example.org>", "Zoé Fontaine (z@example.org)"},
        CasExpediteur{"SeveralWords", "From: =?utf-8?Q?Zo=C3=A9?= =?utf-8?Q?_Fontaine?= <z@example.org>",
            "Zoé Fontaine (z@example.org)"},
        CasExpediteur{"LetterSplitAcrossWords", "From: =?utf-8?Q?Zo=C3?= =?UTF-8?B?qQ==?= <z@example.org>",
            "Zoé (z@example.org)"},
        CasExpediteur{"EncodedWordInsideQuotes", "From: \"=?utf-8?Q?Zo=C3=A9?= Fontaine\" <z@example.org>",
            "Zoé Fontaine (z@example.org)"},
        CasExpediteur{
            "AddressThenNameInParentheses", "From: z@example.org (Zoé Fontaine)", "Zoé Fontaine (z@example.org)"},
        CasExpediteur{
            "FoldedOverTwoLines", "From: \"Zoé\r\n  Fontaine\"\r\n <z@example.org>", "Zoé Fontaine (z@example.org)"},
        CasExpediteur{"BlanksFolded", "From: \"Zoé  \t Fontaine \" <z@example.org>", "Zoé Fontaine (z@example.org)"}),
    test::NomDuCas<CasExpediteur>);

TEST(Extraction, SecondSenderLineIsBodyText)
{
    const auto q
        = Extrais("From: alice@example.org\r\n-|Toulouse 02|-\r\nFrom: bob@example.org\r\n-|2|-", Variante::Txt);
    EXPECT_EQ(q.Champ[0], "alice@example.org");
    EXPECT_EQ(ChampsDe(q), (std::vector<std::string>{"Toulouse 02", "2"}));
}

TEST(Extraction, HeaderWithBlankBeforeColonIsNoSenderLine)
{
    const auto q = Extrais("From : alice@example.org\r\n-|Toulouse 02|-", Variante::Txt);
    EXPECT_EQ(q.NbreChamps, -1);
    EXPECT_EQ(q.Champ[0], "");
}

TEST(Extraction, NoSenderLineGivesMinusOneAndNoField)
{
    for (const auto variante : {Variante::Txt, Variante::Eml}) {
        const auto q = Extrais("Subject: x\r\n-|Toulouse 02|- -|2|-\r\n", variante);
        EXPECT_EQ(q.NbreChamps, -1);
        EXPECT_EQ(q.Champ[0], "");
        EXPECT_EQ(q.Champ[1], "");
    }
}

TEST(Extraction, MissingOrEmptyFile)
{
    EXPECT_EQ(parsing::ExtraisLesChampsTxt("/nonexistent/talvorin/x.txt").NbreChamps, -1);
    EXPECT_EQ(Extrais("", Variante::Eml).NbreChamps, -1);
}

TEST(Extraction, SenderLineAsLastLineGivesNoField)
{
    const auto q = Extrais("-|avant|-\r\nFrom: alice@example.org", Variante::Txt);
    EXPECT_EQ(q.NbreChamps, 0);
    EXPECT_EQ(q.Champ[0], "alice@example.org");
    EXPECT_EQ(q.Champ[1], "");
}

// ---- field scan (answer text variant: the body as written) ----

struct CasChamps {
    const char* nom;
    std::string corps;
    std::vector<std::string> attendu;
};

class Champs : public testing::TestWithParam<CasChamps> {};

TEST_P(Champs, AreScannedFromTheBody)
{
    const auto q = Extrais("Subject: x\r\n-|avant|-\r\nFrom: a@example.org\r\n" + GetParam().corps, Variante::Txt);
    EXPECT_EQ(ChampsDe(q), GetParam().attendu);
    EXPECT_EQ(q.NbreChamps, static_cast<int>(GetParam().attendu.size()));
}

// A correction not saved yet is read the same way as a file.
TEST_P(Champs, AreTheSameFromMemory)
{
    const std::string texte = "Subject: x\r\n-|avant|-\r\nFrom: a@example.org\r\n" + GetParam().corps;
    const auto q = parsing::ExtraisLesChampsTexte(texte);
    EXPECT_EQ(q.Champ[0], "a@example.org");
    EXPECT_EQ(ChampsDe(q), GetParam().attendu);
    EXPECT_EQ(q.NbreChamps, Extrais(texte, Variante::Txt).NbreChamps);
}

INSTANTIATE_TEST_SUITE_P(Parsing, Champs,
    testing::Values(CasChamps{"Questionnaire",
                        "Notre référencee  -|Toulouse 02|-  (ne pas modifier)\r\n\r\n"
                        "14-17 mai :   -|  2  |- (écire)\r\n 21-24 juin :  -|                |- (écire)\r\n"
                        "17-20 septembre :    -| 1 |-\r\nRemarques ou propositions:  -|\r\n"
                        "                 |- (écrire entre les deux barres verticales)",
                        {"Toulouse 02", "2", "", "1", ""}},
        CasChamps{"OverTwoLinesWithTrailingBlank", "-|un \r\n   deux|-", {"un deux"}},
        CasChamps{"OverTwoLinesWithoutBlank", "-|un\r\n   deux|-", {"un deux"}},
        CasChamps{"EmptyLinesInsideField", "-|un\r\n\r\n\r\ndeux|-", {"un deux"}},
        CasChamps{"InnerBlanksKept", "-| a  b |-", {"a  b"}}, CasChamps{"EmptyField", "-||-", {""}},
        CasChamps{"UnterminatedLastField", "-|a|- -|b|- -|c", {"a", "b"}},
        CasChamps{"EndMarkerWithoutStart", "x |- y -|a|-", {"a"}},
        CasChamps{"BarAfterEndMarkerOpensField", "|-|a|-", {"a"}},
        CasChamps{"StartMarkerInsideField", "-|a -| b|-", {"a -| b"}},
        CasChamps{"EndThenStartAtOnce", "-|a|--|b|-", {"a", "b"}}, CasChamps{"StartBarIsNoEndBar", "-|-", {}},
        CasChamps{"HyphenAloneInField", "-|-|-", {"-"}}, CasChamps{"StartAtVeryBeginning", "-|a|-", {"a"}},
        CasChamps{"ShortBody", "-|", {}}, CasChamps{"NoMarker", "Je ne viendrai pas.", {}}),
    test::NomDuCas<CasChamps>);

std::string Questionnaire(int nombreChamps)
{
    std::string texte = "From: a@example.org\r\n\r\n";
    for (int i = 1; i <= nombreChamps; ++i)
        texte += "Q" + std::to_string(i) + " -| " + std::to_string(i) + " |-\r\n";
    return texte;
}

TEST(Extraction, KeepsAtMostTheRecordsFields)
{
    for (const int nombre : {128, 129, 10000}) {
        const auto q = Extrais(Questionnaire(nombre), Variante::Eml);
        EXPECT_EQ(q.NbreChamps, parsing::MaxChamps) << nombre;
        EXPECT_EQ(q.Champ[1], "1");
        EXPECT_EQ(q.Champ[parsing::MaxChamps], "128");
    }
}

// ---- bad input ----

TEST(Extraction, SixtyMegabyteLineWithoutLineBreak)
{
    test::DossierTemporaire dossier;
    const std::string chemin = dossier / "gros";
    std::string octets = "From: a@example.org ";
    octets.reserve(60'000'000);
    while (octets.size() < 60'000'000)
        octets += "=C3=A9-|x|- ";
    test::EcritOctets(chemin, octets);
    // The sender line is the whole file: nothing follows it.
    const auto q = parsing::ExtraisLesChampsTxt(chemin);
    EXPECT_EQ(q.NbreChamps, 0);
    EXPECT_TRUE(q.Champ[0].starts_with("a@example.org =C3=A9-x- =C3=A9-x- "));
}

TEST(Extraction, SixtyMegabyteBodyLine)
{
    test::DossierTemporaire dossier;
    const std::string chemin = dossier / "gros";
    std::string octets = "From: a@example.org\r\n-|Toulouse 02|- -|";
    octets.append(60'000'000, '=');
    test::EcritOctets(chemin, octets);
    const auto q = parsing::ExtraisLesChampsTxt(chemin);
    EXPECT_EQ(ChampsDe(q), (std::vector<std::string>{"Toulouse 02"}));
}

TEST(Extraction, BinaryFileGivesWhatItsBytesGive)
{
    std::string octets;
    for (int i = 0; i < 4096; ++i)
        octets.push_back(static_cast<char>((i * 7919) % 256));
    const std::string fin = "\rfRoM: \x80\xFF\0x\r-|\xC3\x28|-"s;
    const auto q = Extrais(octets + fin, Variante::Txt);
    EXPECT_EQ(q.Champ[0], "\x80\xFF\0x"s);
    EXPECT_EQ(q.NbreChamps, 1);
    EXPECT_EQ(q.Champ[1], "\xC3\x28");
}

}  // namespace
