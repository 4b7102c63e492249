#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "parsing/conversion.h"
#include "parsing/extraction.h"
#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"

using parsing::EmlToTxt;
using namespace std::string_literals;

namespace {

struct Conversion {
    bool resultat;
    std::string texte;  // the answer text file, "(none)" when not written
};

Conversion Convertis(const std::string& message)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "m.eml", message);
    const std::string reponse = dossier / "r.txt";
    const bool resultat = EmlToTxt(dossier / "m.eml", reponse);
    return {resultat, std::filesystem::exists(reponse) ? test::LitOctets(reponse) : "(none)"};
}

struct CasConversion {
    const char* nom;
    std::string message;
    std::string attendu;
};

class Conversions : public testing::TestWithParam<CasConversion> {};

TEST_P(Conversions, WritesThePlainTextCopy)
{
    const auto conversion = Convertis(GetParam().message);
    EXPECT_TRUE(conversion.resultat);
    EXPECT_EQ(conversion.texte, GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Parsing, Conversions, testing::Values(
    CasConversion{"EmptyMessage", "", ""},
    CasConversion{"FirstLineHtml", "<HTML><body>-|a|-</body></HTML>\r\n", ""},
    CasConversion{"LowerCaseHtmlStops", "From: a\r\n<html>\r\nx", "From: a"},
    CasConversion{"IndentedHtmlDoesNotStop", "From: a\r\n  <HTML>\r\nx", "From: a\r\n<HTML>\r\nx"},
    CasConversion{"LeadingBlanksRemovedTrailingKept", " \t a b  \r\n", "a b  \r\n"},
    CasConversion{"Decoded", "Caf=C3=A9 cr=C3=A8me=2C =C3=89t=C3=A9", "Café crème, =C3=89té"},
    CasConversion{"SoftLineBreakBecomesSpace", "un=\r\ndeux", "un \r\ndeux"},
    CasConversion{"EncodedEqualsAtEndBecomesSpace", "a=3D\r\nb", "a \r\nb"},
    CasConversion{"EndsWithLineBreak", "a\r\nb\r\n", "a\r\nb\r\n"},
    CasConversion{"EndsWithoutLineBreak", "a\r\nb", "a\r\nb"},
    CasConversion{"ByteTwentySixDropped", "a\x1a" "b", "ab"},
    // A mail store that ends lines with LF alone gives the same file.
    CasConversion{"LineFeedAloneEndsLine", "From: a\n\nb=\nc\n", "From: a\r\n\r\nb \r\nc\r\n"},
    CasConversion{"MixedLineEnds", "a\r\nb\nc\rd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
    // Webmail HTML parts do not begin with "<HTML": their part header ends
    // the copy, the boundary line before it stays.
    CasConversion{"HtmlPartHeader",
                  "From: a\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n\r\n--b\r\n"
                  "Content-Type: text/plain\r\n\r\n-|x|-\r\n--b\r\nContent-Type: text/html; charset=UTF-8\r\n"
                  "\r\n<div dir=\"ltr\">-|x|-</div>\r\n--b--\r\n",
                  "From: a\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n\r\n--b\r\n"
                  "Content-Type: text/plain\r\n\r\n-|x|-\r\n--b"},
    CasConversion{"HtmlPartHeaderAnyCaseAndBlanks",
                  "From: a\n\ncontent-type: Text/Plain\n-|x|-\n  content-type:\t TEXT/Html\n<p>",
                  "From: a\r\n\r\ncontent-type: Text/Plain\r\n-|x|-"},
    CasConversion{"BlanksOnlyLineEndsHeaderBlock",
                  "From: a\n \t\nContent-Type: text/plain\nContent-Type: text/html\n<p>",
                  "From: a\r\n\r\nContent-Type: text/plain"},
    // Without a plain-text version, the HTML part holds the answers.
    CasConversion{"HtmlPartAloneIsKept",
                  "From: a\n\n--b\nContent-Type: text/html\n\n<div>-|x|-</div>\n--b--\n",
                  "From: a\r\n\r\n--b\r\nContent-Type: text/html\r\n\r\n<div>-|x|-</div>\r\n--b--\r\n"},
    // The message's own header names the type of a single-part message.
    CasConversion{"HtmlTypeInMessageHeaderDoesNotStop",
                  "Content-Type: text/html\r\nFrom: a\r\n\r\n<p>-|x|-</p>",
                  "Content-Type: text/html\r\nFrom: a\r\n\r\n<p>-|x|-</p>"},
    CasConversion{"OtherPartTypesDoNotStop", "From: a\n\nContent-Type: text/plain\nContent-Type: image/png",
                  "From: a\r\n\r\nContent-Type: text/plain\r\nContent-Type: image/png"},
    CasConversion{"TypeMustFollowHeaderName", "From: a\n\nX-Content-Type: text/html\nContent-Type: text\n",
                  "From: a\r\n\r\nX-Content-Type: text/html\r\nContent-Type: text\r\n"},
    CasConversion{"NulAndHighBytesKept", "a\0\xFF\r\nb"s, "a\0\xFF\r\nb"s}),
    [](const testing::TestParamInfo<CasConversion>& info) { return std::string(info.param.nom); });

TEST(Conversion, ExistingAnswerIsNeverTouched)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "r.txt", "corrigé");
    // Even the message's absence does not matter.
    EXPECT_TRUE(EmlToTxt(dossier / "absent.eml", dossier / "r.txt"));
    test::EcritOctets(dossier / "m.eml", "From: a\r\n-|b|-");
    EXPECT_TRUE(EmlToTxt(dossier / "m.eml", dossier / "r.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "r.txt"), "corrigé");
}

TEST(Conversion, AnyEntryOfThatNameCountsAsExisting)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "m.eml", "From: a\r\n-|b|-");
    std::filesystem::create_symlink(dossier / "ailleurs.txt", dossier / "r.txt");
    EXPECT_TRUE(EmlToTxt(dossier / "m.eml", dossier / "r.txt"));
    // The link was not followed: nothing was written where it points.
    EXPECT_FALSE(std::filesystem::exists(dossier / "ailleurs.txt"));
}

TEST(Conversion, UnreadableMessageWritesNothing)
{
    test::DossierTemporaire dossier;
    EXPECT_FALSE(EmlToTxt(dossier / "absent.eml", dossier / "r.txt"));
    std::filesystem::create_directory(dossier / "dossier.eml");
    EXPECT_FALSE(EmlToTxt(dossier / "dossier.eml", dossier / "r.txt"));
    EXPECT_FALSE(std::filesystem::exists(dossier / "r.txt"));
}

TEST(Conversion, AnswerThatCannotBeWritten)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "m.eml", "From: a\r\n-|b|-");
    EXPECT_FALSE(EmlToTxt(dossier / "m.eml", dossier / "absent/r.txt"));
    test::EcritOctets(dossier / "fichier", "");
    EXPECT_FALSE(EmlToTxt(dossier / "m.eml", dossier / "fichier/r.txt"));
    std::filesystem::create_directory(dossier / "r.txt");
    EXPECT_FALSE(EmlToTxt(dossier / "m.eml", dossier / "r.txt"));
    // The failed output never reaches the next answer.
    test::EcritOctets(dossier / "n.eml", "From: n");
    EXPECT_TRUE(EmlToTxt(dossier / "n.eml", dossier / "n.txt"));
    EXPECT_EQ(test::LitOctets(dossier / "n.txt"), "From: n");
}

TEST(Conversion, AnswerWrittenInPartIsNoSuccess)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "m.eml", "From: a@example.org\r\n-|Toulouse 02|-");
    {
        test::LimiteTailleFichiers limite(4);
        EXPECT_FALSE(EmlToTxt(dossier / "m.eml", dossier / "r.txt"));
    }
    EXPECT_EQ(test::LitOctets(dossier / "r.txt"), "From");
}

TEST(Conversion, AnswerReadsBackWithTheSameFields)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "m.eml",
                      "From: =?utf-8?Q?Ren=C3=A9?= <rene@example.org>\n\n"
                      "-|Toulouse 02|- -| pr=C3=A9f=C3=A8re le mois=\n de mai |-\n");
    ASSERT_TRUE(EmlToTxt(dossier / "m.eml", dossier / "r.txt"));
    const auto eml = parsing::ExtraisLesChampsEml(dossier / "m.eml");
    const auto txt = parsing::ExtraisLesChampsTxt(dossier / "r.txt");
    EXPECT_EQ(txt.Champ[0], eml.Champ[0]);
    EXPECT_EQ(txt.Champ[0], "'René' (rene@example.org)");
    EXPECT_EQ(txt.NbreChamps, 2);
    // Here the soft line break has become a space.
    EXPECT_EQ(txt.Champ[2], "préfère le mois de mai");
}

TEST(Conversion, SixtyMegabyteLineWithoutLineBreak)
{
    test::DossierTemporaire dossier;
    std::string message(60'000'000, 'x');
    message.replace(0, 9, "From: a -");
    test::EcritOctets(dossier / "m.eml", message);
    ASSERT_TRUE(EmlToTxt(dossier / "m.eml", dossier / "r.txt"));
    EXPECT_EQ(std::filesystem::file_size(dossier / "r.txt"), message.size());
}

} // namespace
