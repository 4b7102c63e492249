// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"

using parsing::Extracteur;
using namespace std::string_literals;

namespace {

// An answer text file as the tally reads it, its bytes in a buffer of its
// own, or a stored message as the collection reads it: its answer text.
enum class Variante { Txt, Eml };

Extracteur Extrais(const std::string& octets, Variante variante)
{
    if (variante == Variante::Eml)
        return parsing::ExtraisReponse(parsing::TexteDeReponse(octets).texte);
    std::string fichier = octets;
    Extracteur extracteur;
    extracteur.extrais(fichier);
    return extracteur;
}

// The fields found, 1 to nombreDeChamps().
std::vector<std::string> ChampsDe(const Extracteur& q)
{
    std::vector<std::string> champs;
    for (int i = 1; i <= q.nombreDeChamps(); ++i)
        champs.emplace_back(q.champ(i));
    return champs;
}

std::vector<std::string> LibellesDe(const Extracteur& q)
{
    std::vector<std::string> libelles;
    for (int i = 1; i <= q.nombreDeChamps(); ++i)
        libelles.emplace_back(q.libelle(i));
    return libelles;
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
    EXPECT_EQ(q.nombreDeChamps(), 1);
    EXPECT_EQ(q.expediteur(), GetParam().attendu);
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
    EXPECT_EQ(q.nombreDeChamps(), 1);
    EXPECT_EQ(q.expediteur(), GetParam().attendu);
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
    EXPECT_EQ(q.expediteur(), "alice@example.org");
    EXPECT_EQ(ChampsDe(q), (std::vector<std::string>{"Toulouse 02", "2"}));
}

TEST(Extraction, HeaderWithBlankBeforeColonIsNoSenderLine)
{
    const auto q = Extrais("From : alice@example.org\r\n-|Toulouse 02|-", Variante::Txt);
    EXPECT_EQ(q.nombreDeChamps(), -1);
    EXPECT_EQ(q.expediteur(), "");
}

TEST(Extraction, NoSenderLineGivesMinusOneAndNoField)
{
    for (const auto variante : {Variante::Txt, Variante::Eml}) {
        const auto q = Extrais("Subject: x\r\n-|Toulouse 02|- -|2|-\r\n", variante);
        EXPECT_EQ(q.nombreDeChamps(), -1);
        EXPECT_EQ(q.expediteur(), "");
    }
}

TEST(Extraction, MissingOrEmptyFile)
{
    EXPECT_EQ(Extrais("", Variante::Txt).nombreDeChamps(), -1);
    EXPECT_EQ(Extrais("", Variante::Eml).nombreDeChamps(), -1);
}

TEST(Extraction, SenderLineAsLastLineGivesNoField)
{
    const auto q = Extrais("-|avant|-\r\nFrom: alice@example.org", Variante::Txt);
    EXPECT_EQ(q.nombreDeChamps(), 0);
    EXPECT_EQ(q.expediteur(), "alice@example.org");
    EXPECT_TRUE(ChampsDe(q).empty());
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
    EXPECT_EQ(LibellesDe(q).size(), ChampsDe(q).size());
    EXPECT_EQ(q.nombreDeChamps(), static_cast<int>(GetParam().attendu.size()));
}

// A correction not saved yet is read the same way as a file.
TEST_P(Champs, AreTheSameFromMemory)
{
    const std::string texte = "Subject: x\r\n-|avant|-\r\nFrom: a@example.org\r\n" + GetParam().corps;
    const auto q = parsing::ExtraisReponse(texte);
    EXPECT_EQ(q.expediteur(), "a@example.org");
    EXPECT_EQ(ChampsDe(q), GetParam().attendu);
    EXPECT_EQ(q.nombreDeChamps(), Extrais(texte, Variante::Txt).nombreDeChamps());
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

// ---- labels: what the respondent read before each field ----

class Libelles : public testing::TestWithParam<CasChamps> {};

TEST_P(Libelles, AreTheTextBeforeEachField)
{
    for (const auto variante : {Variante::Txt, Variante::Eml}) {
        const auto q = Extrais("From: a@example.org\r\nSubject: x\r\n\r\n" + GetParam().corps, variante);
        EXPECT_EQ(LibellesDe(q), GetParam().attendu);
    }
}

INSTANTIATE_TEST_SUITE_P(Parsing, Libelles,
    testing::Values(
        CasChamps{"Questionnaire",
            "Notre référencee  -|Toulouse 02|-  (ne pas modifier)\r\n\r\n"
            "14-17 mai :   -|  2  |- (écire)\r\n 21-24 juin :  -|                |- (écire)\r\n"
            "17-20 septembre :    -| 1 |-\r\nRemarques ou propositions:  -|\r\n"
            "                 |- (écrire entre les deux barres verticales)",
            {"Notre référencee", "14-17 mai", "21-24 juin", "17-20 septembre", "Remarques ou propositions"}},
        CasChamps{"OnTheLineAbove", "Nombre d'adultes :\r\n-|2|-", {"Nombre d'adultes"}},
        CasChamps{"NotAcrossAnEmptyLine", "Nombre d'adultes :\r\n\r\n-|2|-", {""}},
        CasChamps{"TwoFieldsOnALine", "Adultes -|2|- enfants : -|1|-", {"Adultes", "enfants"}},
        CasChamps{"WithoutMarksOrColons", "-|R|- > Enfants : : -|1|-", {"", "Enfants"}},
        CasChamps{"NothingBetweenTwoFields", "Adultes -|2|- -|1|-\r\n-|3|-", {"Adultes", "", ""}},
        CasChamps{"AnsweredInsideTheQuote",
            "Le 3 janv. 2027, Org a écrit :\r\n> Référence : -|Toulouse 02|-\r\n>\r\n"
            "> > Nombre d'adultes : -|2|-\r\n",
            {"Référence", "Nombre d'adultes"}},
        CasChamps{"AnsweredAboveTheQuote",
            "-|Toulouse 02|- -|2|-\r\n\r\nLe 3 janv. 2027, Org a écrit :\r\n"
            "> Référence : -||-\r\n> Nombre d'adultes : -||-\r\n",
            {"", ""}},
        CasChamps{"MarkerCutByALineBreak", "Adultes : -\r\n|2|- Enfants : -|1|-", {"|2|- Enfants"}}),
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
        EXPECT_EQ(q.nombreDeChamps(), parsing::MaxChamps) << nombre;
        EXPECT_EQ(q.champ(1), "1");
        EXPECT_EQ(q.champ(parsing::MaxChamps), "128");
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
    const auto q = Extrais(test::LitOctets(chemin), Variante::Txt);
    EXPECT_EQ(q.nombreDeChamps(), 0);
    EXPECT_TRUE(q.expediteur().starts_with("a@example.org =C3=A9-x- =C3=A9-x- "));
}

TEST(Extraction, SixtyMegabyteBodyLine)
{
    test::DossierTemporaire dossier;
    const std::string chemin = dossier / "gros";
    std::string octets = "From: a@example.org\r\n-|Toulouse 02|- -|";
    octets.append(60'000'000, '=');
    test::EcritOctets(chemin, octets);
    const auto q = Extrais(test::LitOctets(chemin), Variante::Txt);
    EXPECT_EQ(ChampsDe(q), (std::vector<std::string>{"Toulouse 02"}));
}

TEST(Extraction, BinaryFileGivesWhatItsBytesGive)
{
    std::string octets;
    for (int i = 0; i < 4096; ++i)
        octets.push_back(static_cast<char>((i * 7919) % 256));
    const std::string fin = "\rfRoM: \x80\xFF\0x\r-|\xC3\x28|-"s;
    const auto q = Extrais(octets + fin, Variante::Txt);
    EXPECT_EQ(q.expediteur(), "\x80\xFF\0x"s);
    EXPECT_EQ(q.nombreDeChamps(), 1);
    EXPECT_EQ(q.champ(1), "\xC3\x28");
}

}  // namespace
