// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/nom_du_cas.h"

#include <ostream>
#include <random>
#include <string>

#include "parsing/html_texte.h"

using parsing::HtmlVersTexte;

namespace {

struct CasHtml {
    const char* nom;
    std::string html;
    std::string texte;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CasHtml& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

class HtmlTexte : public testing::TestWithParam<CasHtml> {};

TEST_P(HtmlTexte, ReadsAsAMailProgramShowsIt)
{
    EXPECT_EQ(HtmlVersTexte(GetParam().html), GetParam().texte);
}

INSTANTIATE_TEST_SUITE_P(Parsing, HtmlTexte,
    testing::Values(
        CasHtml{"ThunderbirdReply",
            "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"></head>"
            "<body><p>Nombre de personnes : -|3|-</p>\n"
            "<div class=\"moz-cite-prefix\">Le 03/01/2024 &agrave; 10:00, Club a &eacute;crit&nbsp;:<br></div>\n"
            "<blockquote type=\"cite\">Questionnaire Sortie annuelle<br>\n"
            "Nombre de personnes : -| |-<br></blockquote>\n</body></html>",
            "Nombre de personnes : -|3|-\n"
            "Le 03/01/2024 à 10:00, Club a écrit :\n"
            "> Questionnaire Sortie annuelle\n"
            "> Nombre de personnes : -| |-"},
        CasHtml{"GmailReply",
            "<div dir=\"ltr\">Nombre de personnes : -|4|-<div>Remarques : -|Merci !|-</div></div><br>"
            "<div class=\"gmail_quote\"><div dir=\"ltr\" class=\"gmail_attr\">Le mer. 3 janv. 2024 \xC3\xA0 10:00, "
            "Club &lt;<a href=\"mailto:club@example.org\">club@example.org</a>&gt; a \xC3\xA9"
            "crit :<br></div>"
            "<blockquote class=\"gmail_quote\" style=\"margin:0px 0px 0px 0.8ex\">"
            "<div dir=\"ltr\">Nombre de personnes : -| |-<br></div></blockquote></div>",
            "Nombre de personnes : -|4|-\nRemarques : -|Merci !|-\n\n"
            "Le mer. 3 janv. 2024 à 10:00, Club <club@example.org> a écrit :\n"
            "> Nombre de personnes : -| |-"},
        CasHtml{"OutlookParagraphsWithWindowsLineEnds",
            "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\">\r\n<head>\r\n"
            "<style><!--\r\np.MsoNormal {margin:0cm;}\r\n--></style>\r\n</head>\r\n"
            "<body lang=FR>\r\n<div class=WordSection1>\r\n"
            "<p class=MsoNormal>Bonjour,<o:p></o:p></p>\r\n"
            "<p class=MsoNormal><o:p>&nbsp;</o:p></p>\r\n"
            "<p class=MsoNormal>Nombre de personnes&nbsp;: -|3|-<o:p></o:p></p>\r\n"
            "<p class=MsoNormal>Remarques : -|Nous arriverons\r\nun peu en retard|-<o:p></o:p></p>\r\n"
            "</div>\r\n</body>\r\n</html>\r\n",
            "Bonjour,\n \nNombre de personnes : -|3|-\nRemarques : -|Nous arriverons un peu en retard|-"},
        CasHtml{"Entities",
            "&eacute;t&eacute; d&#8217;abord, d&#x2019;ailleurs &amp; &lt;b&gt; a&nbsp;b &oelig;uf 5&euro; "
            "&Eacute;cole",
            "été d’abord, d’ailleurs & <b> a b œuf 5€ École"},
        CasHtml{"NoBreakSpacesAreTheSpacesTheyShow", "-|&nbsp;2 &nbsp;|- <pre>a&nbsp;&nbsp;b</pre>", "-| 2  |-\na  b"},
        CasHtml{"FieldSplitByTags", "Nombre : -|<b>3</b>|- et -<span>|</span>4|<i>-</i>", "Nombre : -|3|- et -|4|-"},
        CasHtml{"LineBreakInsideAField", "Remarques : -|Nous arriverons<br>un peu en retard|-",
            "Remarques : -|Nous arriverons\nun peu en retard|-"},
        CasHtml{"BlanksCollapsed", "  a \t\n  b<b> </b> c\r\n<p>  d  </p>", "a b c\nd"},
        CasHtml{"BlocksGiveOneLineEachAndBreaksKeepEmptyLines",
            "<div><div><p>un</p></div></div><h1>deux</h1><ul><li>trois</li><li>quatre</li></ul>"
            "cinq<br><br>six<hr>sept",
            "un\ndeux\ntrois\nquatre\ncinq\n\nsix\nsept"},
        CasHtml{"TableRowsAndCells",
            "<table><tr><td>R\xC3\xA9"
            "f\xC3\xA9rence :</td><td>-|Sortie 2027|-</td></tr>"
            "<tr><th>Nom :</th><td>-|Rousseau|-</td></tr></table>",
            "Référence : -|Sortie 2027|-\nNom : -|Rousseau|-"},
        CasHtml{"PreformattedKept", "<pre>\n  un  deux\r\n\ttrois\n\nquatre</pre>apr\xC3\xA8s",
            "  un  deux\n\ttrois\n\nquatre\naprès"},
        CasHtml{"NestedQuotes", "moi<blockquote>lui<blockquote>eux<br><br>encore</blockquote>lui</blockquote>moi",
            "moi\n> lui\n> > eux\n> >\n> > encore\n> lui\nmoi"},
        CasHtml{"PreformattedInsideAQuote", "<blockquote><pre>a\nb</pre></blockquote>", "> a\n> b"},
        CasHtml{"HiddenContentDropped",
            "<head><title>Titre</title><style>p { color: red }</style></head>"
            "<body><script>alert(1)</script>visible<!-- commentaire --></body>",
            "visible"},
        CasHtml{"CharsetNamedInsideIsIgnored",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"><p>\xC3\xA9t\xC3\xA9</p>",
            "été"},
        CasHtml{"BrokenMarkup", "<p>un<b>deux</p><div>trois<<i>quatre</div></span></table>cinq",
            "undeux\ntrois<quatre\ncinq"},
        CasHtml{"NotUtf8ReadAsWindows1252AndNulReplaced", std::string("a\0b<p>\xFF\xC3(c\xC3\xA9</p>", 15),
            "a\uFFFDb\nÿÃ(cé"},
        CasHtml{"Empty", "", ""}, CasHtml{"OnlyBlanksAndBreaks", " <br> <p> </p><br> ", ""}),
    test::NomDuCas<CasHtml>);

bool EstUtf8SansNul(const std::string& texte)
{
    for (std::size_t i = 0; i < texte.size();) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        if (octet == 0)
            return false;
        const std::size_t longueur = octet < 0x80 ? 1 : octet >= 0xF0 ? 4 : octet >= 0xE0 ? 3 : octet >= 0xC2 ? 2 : 0;
        if (longueur == 0 || i + longueur > texte.size())
            return false;
        for (std::size_t suite = 1; suite < longueur; ++suite)
            if ((static_cast<unsigned char>(texte[i + suite]) & 0xC0) != 0x80)
                return false;
        i += longueur;
    }
    return true;
}

std::string Repete(const std::string& motif, std::size_t fois)
{
    std::string texte;
    texte.reserve(motif.size() * fois);
    for (std::size_t i = 0; i < fois; ++i)
        texte += motif;
    return texte;
}

// The parser gives up past a few hundred levels; what stands before them stays.
TEST(HtmlTexte, HundredThousandNestedElementsKeepTheTextBeforeThem)
{
    const std::string texte
        = HtmlVersTexte("<p>-|3|-</p>" + Repete("<div><b>", 100000) + "fond" + Repete("</span>", 100000));
    EXPECT_TRUE(texte.starts_with("-|3|-")) << texte.substr(0, 80);
}

TEST(HtmlTexte, ThousandNestedQuotesKeepTheTextBeforeThem)
{
    const std::string texte = HtmlVersTexte("-|3|-" + Repete("<blockquote>x", 1000));
    EXPECT_EQ(texte.substr(0, 10), "-|3|-\n> x\n");
}

TEST(HtmlTexte, SixtyMegabyteLineKeepsTheFieldsBeforeIt)
{
    const std::string ligne(60'000'000, 'a');
    const std::string texte = HtmlVersTexte("<p>-|3|-</p><p>" + ligne + "</p>");
    EXPECT_EQ(texte.substr(0, 8), "-|3|-\naa");
    EXPECT_LE(texte.size(), ligne.size() + 6);
}

TEST(HtmlTexte, BinaryGarbageGivesUtf8WithoutNul)
{
    std::mt19937 alea(12);
    std::uniform_int_distribution<int> octet(0, 255);
    std::string garbage(1 << 20, '\0');
    for (char& c : garbage)
        c = static_cast<char>(octet(alea));
    // Markup among the bytes, so that the parser builds elements too.
    for (std::size_t i = 0; i + 16 < garbage.size(); i += 997)
        garbage.replace(i, 8, i % 2 ? "<pre>\r\n<" : "<br><blo");
    EXPECT_TRUE(EstUtf8SansNul(HtmlVersTexte(garbage)));
}

}  // namespace
