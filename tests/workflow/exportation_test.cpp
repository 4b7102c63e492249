// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <utility>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "support/limite_taille.h"
#include "support/petit_disque.h"
#include "workflow/classeur.h"
#include "workflow/erreurs.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"
#include "workflow/messages_export.h"
#include "workflow/tableau.h"

namespace {

using workflow::Format;
using workflow::TableauDepouillement;
using Cellules = std::vector<std::string>;

// Reads an expected document as raw bytes, so that line endings and encoding are compared as well
// as the text.
std::string Attendu(const std::string& nom)
{
    return test::LitOctets(test::Fixture("workflow/exportation/" + nom));
}

// Builds a table from rows of unequal length. The width only grows: a new table already has three
// columns, so a one-cell row still gives a row of three, which explains the trailing separators in
// the CSV tests.
TableauDepouillement Tableau(const std::vector<Cellules>& lignes)
{
    TableauDepouillement tableau;
    tableau.fixeNbLignes(static_cast<int>(lignes.size()));
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        if (static_cast<int>(lignes[r].size()) > tableau.nbColonnes())
            tableau.fixeNbColonnes(static_cast<int>(lignes[r].size()));
        // The views point into the caller's strings, which outlive the call.
        tableau.fixeLigne(static_cast<int>(r), std::vector<std::string_view>(lignes[r].begin(), lignes[r].end()));
    }
    return tableau;
}

// Two rows of three filled cells, so the XML counts 6 cells. The tests that change this table
// build on that number.
TableauDepouillement ExempleTravaille()
{
    return Tableau({{"Expéditeur", "Nombre de champs", "Référence"}, {"Membre A", "1", "Toulouse 02"}});
}

// Writes through the same list of formats as the application and returns the bytes. The temporary
// folder belongs to this call, so the content is read before the function returns.
std::string Exporte(const TableauDepouillement& tableau, Format format)
{
    test::DossierTemporaire dossier;
    workflow::ExporteTableau(tableau, workflow::IndexFormat(format), dossier / "tableau");
    return test::LitOctets(dossier / "tableau");
}

// The one cell line of a document holding a single non-empty cell.
std::string LigneDeCellule(const std::string& texte)
{
    const std::string document = Exporte(Tableau({{texte}}), Format::XmlUtf8);
    // The space after the 1 matters: it keeps the search from stopping at a cell numbered 10 or
    // more.
    const auto debut = document.find("<cell1 ");
    return document.substr(debut, document.find("\r\n", debut) - debut);
}

TEST(DocumentXML, InitialTableIsSixLines)
{
    EXPECT_EQ(Exporte(TableauDepouillement(), Format::XmlUtf8), Attendu("initial.xml"));
}

TEST(DocumentXML, WorkedExampleIsSixteenLines)
{
    EXPECT_EQ(Exporte(ExempleTravaille(), Format::XmlUtf8), Attendu("exemple.xml"));
}

TEST(DocumentXML, NumbersCellsColumnByColumnSkippingEmptyOnes)
{
    TableauDepouillement tableau;
    tableau.fixeNbLignes(2);
    // The column comes before the row in the arguments. This cell is set first but lies in column
    // 1, so it must be numbered after the one set next, in column 0.
    tableau.fixeCellule(1, 0, "b");
    tableau.fixeCellule(0, 1, "a");
    const std::string document = Exporte(tableau, Format::XmlUtf8);
    EXPECT_NE(document.find("      <cells cellcount=\"2\">\r\n"
                            "        <cell1 row=\"1\" text=\"a\" column=\"0\"/>\r\n"
                            "        <cell2 row=\"0\" text=\"b\" column=\"1\"/>\r\n"
                            "      </cells>\r\n"),
        std::string::npos)
        << document;

    // Setting a row replaces it whole: row 0 loses its b in column 1, and the empty list clears
    // the a of row 1. Just two cells remain, x and the y at row 5, column 2.
    tableau.fixeNbLignes(6);
    tableau.fixeLigne(0, {"x"});
    tableau.fixeLigne(1, {});
    tableau.fixeCellule(2, 5, "y");
    const std::string autre = Exporte(tableau, Format::XmlUtf8);
    EXPECT_NE(autre.find("      <cells cellcount=\"2\">\r\n"
                         "        <cell1 row=\"0\" text=\"x\" column=\"0\"/>\r\n"
                         "        <cell2 row=\"5\" text=\"y\" column=\"2\"/>\r\n"
                         "      </cells>\r\n"),
        std::string::npos)
        << autre;
}

// The name becomes part of the test's name; the two texts are the cell as given and the value as
// it must stand between the quotes.
struct CasEchappement {
    const char* nom;
    const char* texte;
    const char* ecrit;
};

class EchappementTest : public testing::TestWithParam<CasEchappement> {};

TEST_P(EchappementTest, EscapesOnlyWhatWouldBreakTheValue)
{
    EXPECT_EQ(LigneDeCellule(GetParam().texte),
        std::string("<cell1 row=\"0\" text=\"") + GetParam().ecrit + "\" column=\"0\"/>");
}

// Tabs and line breaks become character references, because an XML reader turns raw ones inside an
// attribute into spaces. A greater-than sign and an apostrophe do no harm there and stay. Text
// that looks like an escape is escaped again, so that it reads back as typed. Some literals are
// cut in two because a following b would be read as part of the hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(Textes, EchappementTest,
    testing::Values(CasEchappement{"Markup", "&<>\"'\t", "&amp;&lt;>&quot;'&#x9;"},
        CasEchappement{"LineBreaks", "a\r\nb", "a&#xD;&#xA;b"},
        CasEchappement{"InnerSpaces", "deux  espaces ", "deux  espaces "},
        CasEchappement{"EscapeAsText", "&amp;", "&amp;amp;"},
        // What XML forbids, even escaped, becomes U+FFFD.
        CasEchappement{"ControlCharacters",
            "a\x01\x1a\x1f"
            "b",
            "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
            "b"},
        CasEchappement{"NonCharacters", "\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbc", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbc"},
        CasEchappement{"Emoji", "\xf0\x9f\x98\x80 \xc3\xa9", "\xf0\x9f\x98\x80 \xc3\xa9"},
        // An answer file of an older collection, in Windows-1252.
        CasEchappement{"Latin1", "caf\xe9 \x80<", "caf\xc3\xa9 \xe2\x82\xac&lt;"}),
    test::NomDuCas<CasEchappement>);

TEST(DocumentXML, ReplacesALongerFileEntirely)
{
    test::DossierTemporaire dossier;
    for (const std::string nom : {"ancien.xml", "r\xc3\xa9sultats \"final\" (2).xml", "sans extension"}) {
        // The old content is far longer than the new document, so a file that was overwritten but
        // not shortened would still end in z.
        test::EcritOctets(dossier / nom, std::string(100000, 'z'));
        workflow::EnregistreTableauXML(ExempleTravaille(), dossier / nom);
        EXPECT_EQ(test::LitOctets(dossier / nom), Attendu("exemple.xml")) << nom;
    }
}

TEST(Csv, InitialTableIsTwoSeparators)
{
    // A new table has one row of three empty columns, hence two separators and no line end.
    EXPECT_EQ(Exporte(TableauDepouillement(), Format::CsvPointVirgule), ";;");
    EXPECT_EQ(Exporte(TableauDepouillement(), Format::CsvVirgule), ",,");
}

TEST(Csv, RowsAreJoinedByCrLfWithNoneAtTheEnd)
{
    // The row with two cells is filled up to the width of the widest: a;1 is followed by two more
    // separators to make four columns.
    const auto tableau = Tableau(
        {{"Expéditeur", "Nombre de champs", "Référence", "Champ 2"}, {"a", "1"}, {"b", "2", "r", "\" quoted\"\t"}});
    // The accented letter is a single byte in Windows-1252. The literals are cut after it because
    // the d or f that follows would count as another hexadecimal digit.
    EXPECT_EQ(Exporte(tableau, Format::CsvPointVirgule),
        "Exp\xe9"
        "diteur;Nombre de champs;R\xe9"
        "f\xe9rence;Champ 2\r\n"
        "a;1;;\r\n"
        "b;2;r;\"\"\" quoted\"\"\t\"");
}

struct CasCsv {
    const char* nom;
    const char* texte;
    Format format;
    const char* ecrit;
};

class CelluleCsvTest : public testing::TestWithParam<CasCsv> {};

TEST_P(CelluleCsvTest, WritesTheCellAlone)
{
    const CasCsv& cas = GetParam();
    // Must be the separator of the format under test, because the expected text ends with two of
    // them for the empty second and third columns.
    const char sep = cas.format == Format::CsvPointVirgule ? ';' : ',';
    EXPECT_EQ(Exporte(Tableau({{cas.texte}}), cas.format), std::string(cas.ecrit) + sep + sep);
}

constexpr Format PV = Format::CsvPointVirgule;
constexpr Format V = Format::CsvVirgule;

// A cell starting with =, + , - or @ gets an apostrophe unless it is a signed number. A number may
// hold one comma or point with digits after it: -1,5 passes, while -1,5,6 and -3. do not. The sign
// test must hold whatever the separator: with commas, -1,5 is written -1;5 and gets no apostrophe.
// For a leading quote, "a";b,c first becomes "a",b,c with semicolons as separator, then its quotes
// are doubled and the whole is quoted.
INSTANTIATE_TEST_SUITE_P(Cellules, CelluleCsvTest,
    testing::Values(
        // The separator inside a cell becomes the other one.
        CasCsv{"SemicolonWithSemicolons", "a;b", PV, "a,b"}, CasCsv{"SemicolonWithCommas", "a;b", V, "a;b"},
        CasCsv{"CommaWithSemicolons", "1,5", PV, "1,5"}, CasCsv{"CommaWithCommas", "1,5", V, "1;5"},
        CasCsv{"InnerQuotes", " dit \"oui\"", PV, " dit \"oui\""},
        // A leading quote would open a quoted field: that cell alone is quoted,
        // after the separator swap.
        CasCsv{"LeadingQuote", "\"oui\" dit-il", PV, "\"\"\"oui\"\" dit-il\""},
        CasCsv{"LeadingQuoteAndSeparator", "\"a\";b,c", PV, "\"\"\"a\"\",b,c\""},
        CasCsv{"LeadingQuoteWithCommas", "\"a\";b,c", V, "\"\"\"a\"\";b;c\""}, CasCsv{"LoneQuote", "\"", V, "\"\"\"\""},
        // Windows-1252: one byte per letter, "?" for what it lacks, and the bytes
        // of an older answer file as they are.
        CasCsv{"Accents", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", PV, "\xe9t\xe9 \x80"},
        CasCsv{"Infinity", "\xe2\x88\x9e", PV, "?"}, CasCsv{"Emoji", "merci \xf0\x9f\x98\x80 !", PV, "merci ? !"},
        CasCsv{"Latin1", "caf\xe9;cr\xe8me", PV, "caf\xe9,cr\xe8me"},
        // Formulas are neutralised; numbers keep their sign.
        CasCsv{"Formula", "=1+1", PV, "'=1+1"}, CasCsv{"Telephone", "+33 6 12", PV, "'+33 6 12"},
        CasCsv{"AtSign", "@SOMME(A1)", V, "'@SOMME(A1)"}, CasCsv{"Dash", "-", PV, "'-"},
        CasCsv{"DoubleMinus", "--5", PV, "'--5"}, CasCsv{"TwoCommas", "-1,5,6", PV, "'-1,5,6"},
        CasCsv{"TrailingPoint", "-3.", PV, "'-3."}, CasCsv{"FormulaWithSeparator", "=A1;B1", PV, "'=A1,B1"},
        CasCsv{"Negative", "-5", PV, "-5"}, CasCsv{"Positive", "+7", V, "+7"},
        CasCsv{"NegativeDecimal", "-1,5", PV, "-1,5"}, CasCsv{"NegativeDecimalWithCommas", "-1,5", V, "-1;5"},
        CasCsv{"PositivePoint", "+0.25", PV, "+0.25"}, CasCsv{"EqualsInside", "a=b", PV, "a=b"}),
    test::NomDuCas<CasCsv>);

TEST(Csv, NoRowIsLost)
{
    // The middle row mixes a character the code page lacks, a byte from an older file and a
    // control character. None of them may drop the row or the ones around it.
    const auto tableau = Tableau({{"a"}, {"Membre \xf0\x9f\x98\x80", "caf\xe9", "\x01"}, {"c"}});
    EXPECT_EQ(Exporte(tableau, Format::CsvPointVirgule), "a;;\r\nMembre ?;caf\xe9;\x01\r\nc;;");
    EXPECT_EQ(Exporte(tableau, Format::CsvVirgule), "a,,\r\nMembre ?,caf\xe9,\x01\r\nc,,");
}

TEST(Csv, Utf8KeepsEveryCharacterBehindAByteOrderMark)
{
    const auto tableau = Tableau({{"Expéditeur", "Комментарий ; \xf0\x9f\x98\x80", "caf\xe9"}, {"=1+1", "a", "b"}});
    // The three-byte mark tells a spreadsheet that the file is UTF-8. The separator swap and the
    // apostrophe before a formula apply here as well, and the lone Windows-1252 byte becomes a
    // real UTF-8 letter.
    EXPECT_EQ(Exporte(tableau, Format::CsvUtf8),
        "\xEF\xBB\xBF"
        "Expéditeur;Комментарий , \xf0\x9f\x98\x80;café\r\n'=1+1;a;b");
}

// Whoever exports must hear how many cells a code page spoiled: a cell counts
// once however many of its characters were lost, and a "?" of its own is no loss.
TEST(Export, CellsThatLostCharactersAreCounted)
{
    // Three cells lose something: the Cyrillic name, the one with both an emoji and an infinity
    // sign, counted once, and the Greek letter. The euro sign and the œ exist in Windows-1252, and
    // the question mark was already there.
    const auto tableau = Tableau({{"Expéditeur", "Nombre de champs", "Référence"},
        {"Мария", "deux \xf0\x9f\x98\x80 \xe2\x88\x9e", "caf\xe9 ?"}, {"\xe2\x82\xac \xc5\x93", "1", "\"\xce\xb1\""}});
    const std::pair<Format, std::size_t> attendus[] = {{Format::CsvPointVirgule, 3}, {Format::CsvVirgule, 3},
        {Format::XmlWindows, 3}, {Format::XmlUtf8, 0}, {Format::Xlsx, 0}, {Format::CsvUtf8, 0}};
    // Forces whoever adds a format to state here how many cells it spoils.
    ASSERT_EQ(std::size(attendus), workflow::FormatsExport().size());
    for (const auto& [format, alterees] : attendus) {
        test::DossierTemporaire dossier;
        EXPECT_EQ(workflow::ExporteTableau(tableau, workflow::IndexFormat(format), dossier / "tableau"), alterees)
            << workflow::IndexFormat(format);
    }
}

struct CasExtension {
    const char* nom;
    std::string fichier;
    Format format;
    std::string attendu;
};

class ExtensionTest : public testing::TestWithParam<CasExtension> {};

TEST_P(ExtensionTest, NameTakesTheFormatsExtension)
{
    const auto& cas = GetParam();
    // Looks the format up by its index, then lets it decide the name. The index comes from a known
    // format, so the pointer can be used directly.
    EXPECT_EQ(workflow::NomAvecExtension(cas.fichier, *workflow::FormatDIndex(workflow::IndexFormat(cas.format))),
        cas.attendu);
}

// An extension belonging to one of the formats is replaced, whatever its case, unless it is
// already the right one. A foreign one is kept and the new one added after it. Just the last part
// of the path counts, so the dot in v1.2 is ignored, and a name that is nothing but .csv has no
// extension. A folder or an empty name is returned unchanged.
INSTANTIATE_TEST_SUITE_P(Formats, ExtensionTest,
    testing::Values(
        CasExtension{"OtherFormatsExtensionGivesWay", "/d/tableau-fr.csv", Format::Xlsx, "/d/tableau-fr.xlsx"},
        CasExtension{"CapitalExtensionGivesWay", "/d/t.XML", Format::CsvVirgule, "/d/t.csv"},
        CasExtension{"OwnExtensionStays", "/d/T.CSV", Format::CsvUtf8, "/d/T.CSV"},
        CasExtension{"NameWithoutExtensionGetsOne", "/d/v1.2/résultats", Format::XmlUtf8, "/d/v1.2/résultats.xml"},
        CasExtension{"ForeignExtensionIsKept", "notes.txt", Format::CsvPointVirgule, "notes.txt.csv"},
        CasExtension{"HiddenName", "/d/.csv", Format::Xlsx, "/d/.csv.xlsx"},
        CasExtension{"Folder", "/d/", Format::Xlsx, "/d/"}, CasExtension{"Empty", "", Format::Xlsx, ""}),
    test::NomDuCas<CasExtension>);

// The apostrophe that protects CSV cells must not appear here: in XML the cell is kept exactly as
// it was collected.
TEST(DocumentXML, FormulasStayAsTheyAre)
{
    EXPECT_EQ(LigneDeCellule("=1+1"), "<cell1 row=\"0\" text=\"=1+1\" column=\"0\"/>");
}

TEST(Export, WindowsDocumentNamesItsEncodingAndKeepsEveryCell)
{
    test::DossierTemporaire dossier;
    const std::string cible = dossier / "tableau.xml";
    // A file of the user's that happens to have a likely temporary name. The export must neither
    // overwrite nor remove it.
    test::EcritOctets(cible + ".temp", "à garder");
    auto tableau = ExempleTravaille();
    tableau.fixeNbLignes(3);
    // Two characters the code page lacks, a control character, and a byte that is already
    // Windows-1252. The expected cells are "? ?", "2?" and the same byte untouched.
    tableau.fixeLigne(2, {"\xe2\x88\x9e \xf0\x9f\x98\x80", "2\x01", "\xff"});
    workflow::ExporteTableau(tableau, workflow::IndexFormat(Format::XmlWindows), cible);

    std::string attendu = Attendu("exemple.xml");
    // Replaces the first match and needs one to exist, since replace throws when find has returned
    // npos. A fixture that changes therefore stops the test here.
    const auto remplace = [&](const std::string& avant, const std::string& apres) {
        attendu.replace(attendu.find(avant), avant.size(), apres);
    };
    remplace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
    // The third row adds three filled cells to the six of the example.
    remplace("cellcount=\"6\"", "cellcount=\"9\"");
    // Cells are numbered down each column, so the new row adds a cell at the end of each one and
    // shifts the numbers after it: old 3 and 4 become 4 and 5, and old 5 and 6 become 7 and 8. The
    // searched texts include the content as well as the number, because a number may stand twice
    // for a moment.
    remplace("<cell2 row=\"1\" text=\"Membre A\" column=\"0\"/>\r\n",
        "<cell2 row=\"1\" text=\"Membre A\" column=\"0\"/>\r\n"
        "        <cell3 row=\"2\" text=\"? ?\" column=\"0\"/>\r\n");
    remplace("<cell3 row=\"0\" text=\"Nombre de champs\" column=\"1\"/>\r\n"
             "        <cell4 row=\"1\" text=\"1\" column=\"1\"/>\r\n",
        "<cell4 row=\"0\" text=\"Nombre de champs\" column=\"1\"/>\r\n"
        "        <cell5 row=\"1\" text=\"1\" column=\"1\"/>\r\n"
        "        <cell6 row=\"2\" text=\"2?\" column=\"1\"/>\r\n");
    // A cell of an older answer file keeps its Windows-1252 letter.
    remplace("<cell5 row=\"0\" text=\"Référence\" column=\"2\"/>\r\n"
             "        <cell6 row=\"1\" text=\"Toulouse 02\" column=\"2\"/>\r\n",
        "<cell7 row=\"0\" text=\"Référence\" column=\"2\"/>\r\n"
        "        <cell8 row=\"1\" text=\"Toulouse 02\" column=\"2\"/>\r\n"
        "        <cell9 row=\"2\" text=\"\xff\" column=\"2\"/>\r\n");
    // The accents are converted last, because the earlier searches look for the headings in UTF-8.
    remplace("Expéditeur",
        "Exp\xe9"
        "diteur");
    remplace("Référence",
        "R\xe9"
        "f\xe9rence");
    EXPECT_EQ(test::LitOctets(cible), attendu);
    EXPECT_EQ(test::LitOctets(cible + ".temp"), "à garder");
    // The document and the user's file are there, and nothing the export made for itself.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 2);
}

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D mean nothing in Windows-1252: written
// raw, any one of them makes every XML reader refuse the whole file.
TEST(Export, WindowsDocumentStaysWellFormedWithCharactersItsCodePageLacks)
{
    test::DossierTemporaire dossier;
    const std::string cible = dossier / "tableau.xml";
    // UTF-8 answers, and one of an older answer file in Windows-1252.
    const auto tableau = Tableau({{"a\xc2\x81z", "\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d", "caf\xe9\x81"}});
    workflow::ExporteTableau(tableau, workflow::IndexFormat(Format::XmlWindows), cible);
    const std::string document = test::LitOctets(cible);
    for (const std::string attendu :
        {"text=\"a&#x81;z\"", "text=\"&#x8D;&#x8F;&#x90;&#x9D;\"", "text=\"caf\xe9&#x81;\""})
        EXPECT_NE(document.find(attendu), std::string::npos) << attendu;
    // Has an outside reader judge the whole file, so the test needs xmllint to be installed. The
    // quotes protect the path from the shell.
    EXPECT_EQ(std::system(("xmllint --noout '" + cible + "'").c_str()), 0);
}

TEST(Export, WindowsDocumentLeavesNoTemporaryFile)
{
    test::DossierTemporaire dossier;
    workflow::ExporteTableau(ExempleTravaille(), workflow::IndexFormat(Format::XmlWindows), dossier / "tableau.xml");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
    // The declaration has 45 characters and its CRLF two more, hence 47.
    EXPECT_EQ(test::LitOctets(dossier / "tableau.xml").substr(0, 47),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n");
}

TEST(Export, NameWithoutExtensionIsKept)
{
    test::DossierTemporaire dossier;
    // Writing takes the name as given; adding an extension is a separate step, done by
    // NomAvecExtension.
    workflow::ExporteTableau(ExempleTravaille(), workflow::IndexFormat(Format::XmlUtf8), dossier / "r\xc3\xa9sultats");
    EXPECT_EQ(test::LitOctets(dossier / "r\xc3\xa9sultats"), Attendu("exemple.xml"));
}

TEST(Export, IndexOutsideTheListDoesNothing)
{
    test::DossierTemporaire dossier;
    // The size of the list is the first index past its end, so this follows the list when a format
    // is added.
    const int apres = static_cast<int>(workflow::FormatsExport().size());
    for (const int index : {-1, apres, 99}) {
        EXPECT_NO_THROW(workflow::ExporteTableau(ExempleTravaille(), index, dossier / "tableau"));
        // Even the empty name raises nothing here, whereas a format's own ecris reports it as an
        // error: a bad index ends the call first.
        EXPECT_NO_THROW(workflow::ExporteTableau(ExempleTravaille(), index, ""));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));
}

// Runs each test below once per format, so that a new format in the list is held to the same rules
// for failures.
class EchecTest : public testing::TestWithParam<workflow::FormatExport> {};

TEST_P(EchecTest, AFileThatCannotBeWrittenIsReported)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "fichier", "intact");
    std::filesystem::create_directory(dossier / "dossier.xml");
    // Each failure says its true cause.
    const std::pair<std::string, std::string> cas[] = {
        {dossier / "absent/tableau.csv",
            "le dossier n'existe pas (ou plus) ; choisissez un dossier existant, puis recommencez."},
        {dossier / "dossier.xml", "un dossier porte le nom du fichier ; renommez ce dossier, puis recommencez."},
        {dossier / "fichier/tableau.csv",
            "un fichier porte le nom du dossier ; renommez ce fichier, puis recommencez."},
    };
    for (const auto& [cible, cause] : cas) {
        try {
            GetParam().ecris(ExempleTravaille(), cible);
            // Reached only if no exception came, which would mean that a failed export passed for
            // a success.
            ADD_FAILURE() << cible << " reported as written";
        } catch (const workflow::ErreurFichier& erreur) {
            EXPECT_EQ(erreur.what(), "Impossible d'enregistrer le fichier \"" + cible + "\" : " + cause);
        }
    }
    try {
        GetParam().ecris(ExempleTravaille(), "");
        ADD_FAILURE() << "an empty name reported as written";
    } catch (const workflow::ErreurFichier& erreur) {
        // With no name to quote, the message is a different one and does not show an empty pair of
        // quotes.
        EXPECT_STREQ(erreur.what(), "Aucun nom de fichier n'a été donné pour l'enregistrement du tableau.");
    }
    // The obstacles themselves must come out of the failures unchanged.
    EXPECT_EQ(test::LitOctets(dossier / "fichier"), "intact");
    EXPECT_TRUE(std::filesystem::is_empty(dossier / "dossier.xml"));
}

TEST_P(EchecTest, AFileWrittenInPartIsReported)
{
    test::DossierTemporaire dossier;
    const std::string cible = dossier / "tableau";
    try {
        // Lives inside the try block, so it is destroyed before the handler runs and the limit
        // covers the export alone.
        test::LimiteTailleFichiers limite(4);
        GetParam().ecris(ExempleTravaille(), cible);
        ADD_FAILURE() << "a short write reported as written";
    } catch (const workflow::ErreurFichier& erreur) {
        EXPECT_EQ(erreur.what(),
            "Le fichier \"" + cible
                + "\" n'a pu être écrit qu'en partie : le fichier dépasse la taille que ce disque admet ; choisissez"
                  " un dossier sur un autre disque.");
    }
}

TEST_P(EchecTest, AFailedExportLeavesThePreviousFileWhole)
{
    test::DossierTemporaire dossier;
    const std::string cible = dossier / "tableau";
    test::EcritOctets(cible, "export d'hier");
    {
        // The inner block ends the limit before the checks that follow.
        test::LimiteTailleFichiers limite(4);
        EXPECT_THROW(GetParam().ecris(ExempleTravaille(), cible), workflow::ErreurFichier);
    }
    EXPECT_EQ(test::LitOctets(cible), "export d'hier");
    // A single entry means that the half-written attempt was cleaned up as well.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dossier.chemin()), std::filesystem::directory_iterator()), 1);
}

TEST_P(EchecTest, AFifoBearingTheNameIsRefusedWithoutWaiting)
{
    test::DossierTemporaire dossier;
    ASSERT_EQ(::mkfifo((dossier / "tube").c_str(), 0600), 0);
    // Opening a fifo for writing normally waits for a reader, and there is none here, so an export
    // that opened it blindly would hang the test.
    EXPECT_THROW(GetParam().ecris(ExempleTravaille(), dossier / "tube"), workflow::ErreurFichier);
    // Also shows that the fifo was not replaced by a finished file moved onto its name.
    EXPECT_TRUE(std::filesystem::is_fifo(dossier / "tube"));
}

// The spreadsheet library keeps its sheets in temporary files while it
// writes: on a full disk the workbook in place stays whole, the user is told
// why in French, and the library's own lines never reach the terminal.
// A cell of a workbook holds 32,767 characters: an answer cut there is
// counted, and only that one; the other formats keep it whole.
TEST(ExportXlsx, CellsCutAtWhatACellHoldsAreCounted)
{
    test::DossierTemporaire dossier;
    const std::string longue(40000, 'a');
    // Exactly at the limit, so it fits and must not be counted. Of the three long cells just the
    // two of 40,000 letters are cut, hence 2.
    const std::string juste(32767, 'b');
    const TableauDepouillement tableau
        = Tableau({{"Expéditeur", "Remarque"}, {"Ana", longue}, {"Bob", juste}, {"Eve", longue}});
    const workflow::FormatExport& xlsx = *workflow::FormatDIndex(workflow::IndexFormat(workflow::Format::Xlsx));
    EXPECT_EQ(xlsx.ecris(tableau, dossier / "t.xlsx"), 2u);
    // The number returned by ecris is what the warning is made from, and each format words it for
    // its own kind of loss.
    EXPECT_EQ(xlsx.avertissement(2), workflow::messages::CellulesCoupees(2));
    const workflow::FormatExport& csv = *workflow::FormatDIndex(workflow::IndexFormat(workflow::Format::CsvUtf8));
    EXPECT_EQ(csv.ecris(tableau, dossier / "t.csv"), 0u);
}

TEST(ExportXlsx, AFullDiskKeepsThePreviousWorkbookAndSaysWhy)
{
    test::PetitDisque disque(512 * 1024);
    // Mounting needs rights that an ordinary run may not have; the test is then skipped and not
    // failed.
    if (!disque.monte())
        GTEST_SKIP() << "mounting a small disk needs the administrator";
    const std::string cible = disque / "tableau.xlsx";
    // Written while there is still room, to serve as the earlier workbook that must survive.
    workflow::EnregistreTableauXLSX(ExempleTravaille(), cible);
    const std::string ancien = test::LitOctets(cible);
    // Takes 440 of the 512 KiB, which leaves less than 72 KiB for the new workbook and the
    // library's temporary files.
    test::EcritOctets(disque / "remplissage", std::string(440 * 1024, 'x'));
    std::vector<Cellules> lignes{{"Expéditeur", "Remarque", "Référence"}};
    // The multiplication makes each remark different, so that neither shared strings nor
    // compression can shrink the workbook enough to fit.
    for (int i = 0; i < 4000; ++i)
        lignes.push_back({"Membre " + std::to_string(i), "Remarque numéro " + std::to_string(i * 7919), "Toulouse 02"});

    // Starts after the setup and stays on until the export has failed, so that anything the
    // library prints about the full disk is caught.
    testing::internal::CaptureStderr();
    try {
        workflow::EnregistreTableauXLSX(Tableau(lignes), cible);
        ADD_FAILURE() << "a workbook reported as written on a full disk";
    } catch (const workflow::ErreurFichier& erreur) {
        EXPECT_NE(std::string(erreur.what()).find("le disque est plein ; libérez de la place"), std::string::npos)
            << erreur.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(test::LitOctets(cible), ancien);
    std::vector<std::string> noms;
    for (const auto& entree : std::filesystem::directory_iterator(disque / ""))
        noms.push_back(entree.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(noms.begin(), noms.end());
    // No temporary file may stay behind, since on a full disk it would keep the space the user
    // needs.
    EXPECT_EQ(noms, (std::vector<std::string>{"remplissage", "tableau.xlsx"}));
}

INSTANTIATE_TEST_SUITE_P(Formats, EchecTest,
    testing::ValuesIn(workflow::FormatsExport().begin(), workflow::FormatsExport().end()),
    [](const testing::TestParamInfo<workflow::FormatExport>& info) {
        // Test names may hold just letters, digits and underscores and must differ, so the index
        // is used in place of the format's label.
        return "Format" + std::to_string(workflow::IndexFormat(info.param.format));
    });

}  // namespace
