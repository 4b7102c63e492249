// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsing/extraction.h"
#include "parsing/limites.h"
#include "parsing/mots_codes.h"
#include "parsing/texte_reponse.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"

using namespace std::string_literals;

namespace {

struct Conversion {
    bool resultat;  // whether the collection files it
    std::string texte;  // the answer text it files, "(none)" when none
};

// A stored message as the collection reads it: its answer text, when it is
// a mail message within the limits.
Conversion Convertis(const std::string& message)
{
    const parsing::TexteReponse reponse = parsing::TexteDeReponse(message);
    if (!reponse.estMessage || reponse.exces != parsing::Exces::Aucun)
        return {false, "(none)"};
    return {true, reponse.texte};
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

const std::string Mime = "MIME-Version: 1.0\r\n";

// The body is added as it is, so corps must already be encoded in the way that codage announces.
std::string Partie(const std::string& type, const std::string& codage, const std::string& corps)
{
    return "Content-Type: " + type + "\r\nContent-Transfer-Encoding: " + codage + "\r\n\r\n" + corps;
}

INSTANTIATE_TEST_SUITE_P(Parsing, Conversions,
    testing::Values(
        // A message that is no MIME message is plain text in its own bytes.
        CasConversion{"NotMimeKeepsItsBytes", "Subject: s\r\nFrom: a@x\r\n\r\n  caf\xC3\xA9 =C3=A9=\r\n",
            "Subject: s\r\nFrom: a@x\r\n\r\n  caf\xC3\xA9 =C3=A9=\r\n"},
        CasConversion{"NameRepeatingTheAddressIsNone", "From: \"A@x\" <a@x>\r\n\r\nb", "From: a@x\r\n\r\nb"},
        CasConversion{"LineFeedsBecomeCrLf", "From: a@x\n\nb\nc\rd\n", "From: a@x\r\n\r\nb\r\nc\r\nd\r\n"},
        CasConversion{"HeadersUnfoldedAndDecoded",
            "From: \"Zo\xC3\xA9\r\n  Fontaine\" <z@x>\r\nSubject: Re: Excursion =?utf-8?Q?=C3=A0?=\r\n "
            "Toulouse\r\n\r\nx",
            "From: Zo\xC3\xA9 Fontaine <z@x>\r\nSubject: Re: Excursion \xC3\xA0 Toulouse\r\n\r\nx"},
        CasConversion{"QuotedPrintableJoinsSoftLineBreaks",
            "From: a@x\r\n" + Mime
                + Partie("text/plain; charset=utf-8", "quoted-printable", "-|trois per=\r\nsonnes, caf=C3=A9|-\r\n"),
            "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n-|trois personnes, caf\xC3\xA9|-\r\n"},
        CasConversion{"Latin1IsReadAsWindows1252",
            "From: a@x\r\n" + Mime
                + Partie("text/plain; charset=iso-8859-1", "quoted-printable",
                    "v=E9g=E9tarienne d=92avance=A0! =C9t=E9 =9C=80"),
            "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
            "v\xC3\xA9g\xC3\xA9tarienne d\xE2\x80\x99"
            "avance\xC2\xA0! \xC3\x89t\xC3\xA9 \xC5\x93\xE2\x82\xAC"},
        CasConversion{"Base64",
            "From: a@x\r\n" + Mime + Partie("text/plain; charset=utf-8", "base64", "LXzDqXTDqXwt\r\n"),
            "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\n-|\xC3\xA9t\xC3\xA9|-"},
        // Nothing declared and not UTF-8: the Windows code page.
        CasConversion{"UndeclaredEightBitText",
            "From: a@x\r\n\r\nd\x92"
            "avance\r\n",
            "From: a@x\r\n\r\nd\xE2\x80\x99"
            "avance\r\n"},
        CasConversion{"PlainTextPartAfterAnAttachment",
            "From: a@x\r\n" + Mime
                + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                  "Content-Type: text/plain\r\nContent-Disposition: attachment; filename=a.txt\r\n\r\npiece\r\n"
                  "--b\r\nContent-Type: multipart/alternative; boundary=c\r\n\r\n--c\r\n"
                  "Content-Type: text/html\r\n\r\n<p>html</p>\r\n--c\r\nContent-Type: text/plain\r\n\r\n-|x|-\r\n"
                  "--c--\r\n--b--\r\n",
            "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n-|x|-"},
        // Blanks to a person at the ends of a line or a field; between two
        // words, what French typography puts there.
        CasConversion{"NoBreakSpacesAtTheEndsOfLinesAndFields",
            "From: a@x\r\n" + Mime
                + Partie("text/plain; charset=utf-8", "8bit",
                    "\xC2\xA0 \xC2\xA0Oui\xC2\xA0:\xC2\xA0 -|\xC2\xA0 2\xC2\xA0\xC2\xA0|- "
                    "-|\xC2\xA0|-\r\n10\xC2\xA0h\xE2\x80\xAF"),
            "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n\r\n   Oui\xC2\xA0:\xC2\xA0 -|  2  |- -| |-\r\n10\xC2\xA0h "},
        // A file shown where it was attached is not more of the text.
        CasConversion{"TextPartsAroundAPicture",
            "From: a@x\r\n" + Mime
                + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nPhoto :"
                  "\r\n--b\r\nContent-Type: image/jpeg\r\nContent-Disposition: inline; filename=a.jpg\r\n\r\nJPEG\r\n"
                  "--b\r\nContent-Type: text/plain\r\n\r\n-|x|-\r\n--b\r\n"
                  "Content-Type: text/plain; name=notes.txt\r\nContent-Disposition: inline\r\n\r\n-|y|-\r\n--b--\r\n",
            "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\nPhoto :\r\n-|x|-"}),
    test::NomDuCas<CasConversion>);

struct CasChamps {
    const char* nom;
    std::string message;
    std::vector<std::string> lus;  // the sender, then every field
};

class ChampsDesMessages : public testing::TestWithParam<CasChamps> {};

TEST_P(ChampsDesMessages, GiveTheSenderAndFieldsTyped)
{
    const auto questionnaire = parsing::ExtraisReponse(parsing::TexteDeReponse(GetParam().message).texte);
    std::vector<std::string> lus{questionnaire.expediteur()};
    for (int i = 1; i <= questionnaire.nombreDeChamps(); ++i)
        lus.emplace_back(questionnaire.champ(i));
    EXPECT_EQ(lus, GetParam().lus);
}

std::string Alternatives(const std::string& brut, const std::string& html)
{
    return "From: a@x\r\n" + Mime + "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\n"
        + Partie("text/plain; charset=utf-8", "8bit", brut) + "\r\n--b\r\n"
        + Partie("text/html; charset=utf-8", "8bit", html) + "\r\n--b--\r\n";
}

std::string AvecMessageJoint(const std::string& texte, const std::string& joint)
{
    return "From: a@x\r\n" + Mime + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
        + Partie("text/plain", "7bit", texte) + "\r\n--b\r\n"
        + "Content-Type: application/octet-stream; name=r.eml\r\nContent-Disposition: attachment; "
          "filename=r.eml\r\n\r\n"
        + joint + "\r\n--b--\r\n";
}

INSTANTIATE_TEST_SUITE_P(Parsing, ChampsDesMessages,
    testing::Values(
        // Typed so, in a message without an HTML version.
        CasChamps{"FormattingMarksOfAPlainMessageStay", "From: a@x\r\n\r\n-|*1*|- -|/a/|-\r\n", {"a@x", "*1*", "/a/"}},
        CasChamps{"FormattingMarksWhereTheHtmlHasNone",
            Alternatives("-|*1*|- -|_a_|- -|3/4|- -*|b|*-", "-|<b>1</b>|- -|<u>a</u>|- -|3/4|- -<b>|b|</b>-"),
            {"a@x", "1", "a", "3/4", "b"}},
        CasChamps{"HtmlDifferingByMoreThanMarksIsNotTaken", Alternatives("-|*1*|- -|a|-", "-|<b>2</b>|- -|a|-"),
            {"a@x", "*1*", "a"}},
        CasChamps{"ReplyAttachedAsAFile",
            AvecMessageJoint("Voir ma r\xC3\xA9ponse.", "From: c@y\r\nIn-Reply-To: <q@x>\r\n\r\n-|R|- -|2|-"),
            {"c@y", "R", "2"}},
        CasChamps{"AttachedQuestionnaireIsNoAnswer",
            AvecMessageJoint("Je n'arrive pas \xC3\xA0 r\xC3\xA9pondre.", "From: club@y\r\n\r\n-|R|- -| |-"), {"a@x"}},
        CasChamps{"OwnMessageAttachedIsHerAnswer", AvecMessageJoint("Voir.", "From: a@x\r\n\r\n-|R|- -|2|-"),
            {"a@x", "R", "2"}},
        CasChamps{"DeliveryReportReturnsNoAnswer",
            "From: MAILER-DAEMON@x\r\n" + Mime
                + "Content-Type: multipart/report; report-type=delivery-status; boundary=b\r\n\r\n--b\r\n"
                  "Content-Type: text/plain\r\n\r\nUndelivered.\r\n--b\r\nContent-Type: message/rfc822\r\n\r\n"
                  "From: club@y\r\nIn-Reply-To: <q@x>\r\n\r\n-|R|- -| |-\r\n--b--\r\n",
            {"MAILER-DAEMON@x"}},
        CasChamps{"OwnFieldsBeforeThoseOfAnAttachedReply",
            AvecMessageJoint("-|R|- -|1|-", "From: c@y\r\nIn-Reply-To: <q@x>\r\n\r\n-|R|- -|2|-"), {"a@x", "R", "1"}}),
    test::NomDuCas<CasChamps>);

TEST(Conversion, AnswerReadsBackWithTheSameFields)
{
    const auto conversion
        = Convertis("From: =?utf-8?Q?Ren=C3=A9?= <rene@example.org>\nMIME-Version: 1.0\n"
                    "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
                    "-|Toulouse 02|- -| pr=C3=A9f=C3=A8re le mois=\n de mai |-\n");
    ASSERT_TRUE(conversion.resultat);
    const auto txt = parsing::ExtraisReponse(conversion.texte);
    EXPECT_EQ(txt.expediteur(), "René (rene@example.org)");
    EXPECT_EQ(txt.nombreDeChamps(), 2);
    EXPECT_EQ(txt.champ(2), "préfère le mois de mai");
}

// Found by fuzzing: a CR that the mail library leaves inside the sender's
// address must not split the sender line of the answer text file, which must
// read back as exactly the lines written.
TEST(Conversion, LineEndsOnlyBetweenLines)
{
    const auto texte
        = parsing::TexteDeReponse(test::LitOctets(test::Fixture("parsing/trouves-par-fuzzing/cr-dans-l-adresse.eml")))
              .texte;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '\r') {
            // For a CR at the very end, substr gives one character instead of reading past the
            // text, and the comparison fails as it should.
            EXPECT_EQ(texte.substr(i, 2), "\r\n") << i;
        }
        if (texte[i] == '\n') {
            EXPECT_TRUE(i > 0 && texte[i - 1] == '\r') << i;
        }
    }
}

TEST(Conversion, SixtyMegabyteLines)
{
    const std::string corps(60'000'000, 'x');
    const auto conversion = Convertis("From: a@x\n\n-|R|- " + corps);
    ASSERT_TRUE(conversion.resultat);
    EXPECT_EQ(conversion.texte, "From: a@x\r\n\r\n-|R|- " + corps);
    // A header of that size is no mail message.
    EXPECT_FALSE(Convertis("From: a -" + corps).resultat);
}

std::string Repete(const std::string& motif, std::size_t fois)
{
    std::string texte;
    for (std::size_t i = 0; i < fois; ++i)
        texte += motif;
    return texte;
}

// HTML is the only part, so the text has to come from its conversion.
std::string MessageHtml(const std::string& html)
{
    return "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html;
}

// Quotes nested around a preformatted run of line breaks: each line break
// would come out with all the quote marks, the text many times the message.
TEST(Conversion, HtmlThatMultipliesItsTextGivesNoAnswerFile)
{
    // At two characters a mark, 20 levels on 300 000 line breaks would make 12 million characters
    // from a message of about 300 000.
    const std::string message
        = MessageHtml("-|R|-" + Repete("<blockquote>", 20) + "<pre>" + std::string(300'000, '\n') + "</pre>");
    const auto conversion = Convertis(message);
    EXPECT_FALSE(conversion.resultat);
    EXPECT_EQ(conversion.texte, "(none)");
    const auto reponse = parsing::TexteDeReponse(message);
    // The bytes are still recognised as a message, and exces gives the reason for the refusal. The
    // text is left empty, not cut at the limit.
    EXPECT_TRUE(reponse.estMessage);
    EXPECT_EQ(reponse.exces, parsing::Exces::Texte);
    EXPECT_EQ(reponse.texte, "");
}

TEST(Conversion, DeepQuotesGetNoMoreMarksThanTheLimit)
{
    const auto niveaux = static_cast<std::size_t>(parsing::ProfondeurCitationMax);
    // Four levels more than the limit are opened, and the line of the x must bear just niveaux
    // marks. The reference comes before the first quote and has none.
    const std::string texte
        = parsing::TexteDeReponse(MessageHtml("-|R|-" + Repete("<blockquote>", niveaux + 4) + "x")).texte;
    EXPECT_TRUE(texte.ends_with("-|R|-\r\n" + Repete("> ", niveaux) + "x")) << texte;
}

// The mail library decodes some fields as it reads them, in time growing
// faster than their length; a field far longer than any real one is not read.
TEST(Conversion, HeaderFieldBeyondTheLimitIsNotDecoded)
{
    const std::string mots = Repete("=?a?Q?b", 40'000);
    const std::string partie = "From: a@x\r\n" + Mime + "Content-Type: multipart/mixed; boundary=L\r\n\r\n--L\r\n";
    // The sender, a part's parameter, the sender of a message attached whole.
    for (const std::string& message : {"From: " + mots + "\r\n\r\n-|R|-\r\n",
             partie + "Content-Type: text/plain; name=\"" + mots + "\"\r\n\r\n-|R|-\r\n--L--\r\n",
             partie + "Content-Type: message/rfc822\r\n\r\nFrom: " + mots + "\r\n\r\n-|R|-\r\n--L--\r\n"}) {
        const auto conversion = Convertis(message);
        EXPECT_FALSE(conversion.resultat);
        EXPECT_EQ(conversion.texte, "(none)");
        EXPECT_EQ(parsing::TexteDeReponse(message).exces, parsing::Exces::EnTete);
    }

    // A reply to all of six hundred members is read as usual.
    std::string destinataires = "To: m0@example.org";
    for (int i = 1; i < 600; ++i)
        destinataires += ",\r\n m" + std::to_string(i) + "@example.org";
    const auto reponse = parsing::TexteDeReponse("From: a@x\r\n" + destinataires + "\r\n\r\n-|R|-\r\n");
    EXPECT_EQ(reponse.exces, parsing::Exces::Aucun);
    EXPECT_EQ(parsing::ExtraisReponse(reponse.texte).champ(1), "R");
}

// Each "=?" opens a word whose end is looked for; the search must not start
// again from every one of them.
TEST(MotsCodes, ManyOpeningsBeforeOneEndAreReadInOnePass)
{
    // 2.1 million characters: a search for the end started again from each of the 300 000 openings
    // would take a time growing with the square of their number.
    const std::string valeur = Repete("=?a?Q?b", 300'000);
    EXPECT_EQ(parsing::FusionneMotsCodes(valeur), valeur);
    // The one end there is comes last, after a space, so it closes none of the words opened before
    // it.
    EXPECT_EQ(parsing::FusionneMotsCodes(valeur + " x?="), valeur + " x?=");
    EXPECT_EQ(parsing::FusionneMotsCodes("=?a?Q?" + valeur + "?="), "=?a?Q?" + valeur + "?=");
    // The two bytes of one letter, C3 and A9, are split between two words, and neither half is
    // valid alone. Joined, the bytes 5A 6F C3 A9 give Wm/DqQ== in Base64. The third word has no
    // end and stays as it was, with the space before it.
    EXPECT_EQ(parsing::FusionneMotsCodes("=?utf-8?Q?Zo=C3?= =?utf-8?Q?=A9?= =?a?Q?b"), "=?utf-8?B?Wm/DqQ==?= =?a?Q?b");
}

}  // namespace
