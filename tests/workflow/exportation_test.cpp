#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"
#include "workflow/erreurs.h"
#include "workflow/exportation.h"
#include "workflow/tableau.h"

namespace {

using workflow::TableauDepouillement;
using Cellules = std::vector<std::string>;

std::string Attendu(const std::string& nom)
{
    return test::LitOctets(test::Fixture("workflow/exportation/" + nom));
}

TableauDepouillement Tableau(const std::vector<Cellules>& lignes)
{
    TableauDepouillement tableau;
    tableau.fixeNbLignes(static_cast<int>(lignes.size()));
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        if (static_cast<int>(lignes[r].size()) > tableau.nbColonnes())
            tableau.fixeNbColonnes(static_cast<int>(lignes[r].size()));
        tableau.fixeLigne(static_cast<int>(r),
                          std::vector<std::string_view>(lignes[r].begin(), lignes[r].end()));
    }
    return tableau;
}

TableauDepouillement ExempleTravaille()
{
    return Tableau({{"Expéditeur", "Nombre de champs", "Référence"}, {"Membre A", "1", "Toulouse 02"}});
}

std::string Exporte(const TableauDepouillement& tableau, int format)
{
    test::DossierTemporaire dossier;
    workflow::ExporteTableau(tableau, format, dossier / "tableau");
    return test::LitOctets(dossier / "tableau");
}

// The one cell line of a document holding a single non-empty cell.
std::string LigneDeCellule(const std::string& texte)
{
    const std::string document = workflow::DocumentXML(Tableau({{texte}}));
    const auto debut = document.find("<cell1 ");
    return document.substr(debut, document.find("\r\n", debut) - debut);
}

TEST(DocumentXML, InitialTableIsSixLines)
{
    EXPECT_EQ(workflow::DocumentXML(TableauDepouillement()), Attendu("initial.xml"));
    EXPECT_EQ(Exporte(TableauDepouillement(), 2), Attendu("initial.xml"));
}

TEST(DocumentXML, WorkedExampleIsSixteenLines)
{
    EXPECT_EQ(workflow::DocumentXML(ExempleTravaille()), Attendu("exemple.xml"));
    EXPECT_EQ(Exporte(ExempleTravaille(), 2), Attendu("exemple.xml"));
}

TEST(DocumentXML, NumbersCellsColumnByColumnSkippingEmptyOnes)
{
    TableauDepouillement tableau;
    tableau.fixeNbLignes(2);
    tableau.fixeCellule(1, 0, "b");
    tableau.fixeCellule(0, 1, "a");
    const std::string document = workflow::DocumentXML(tableau);
    EXPECT_NE(document.find("      <cells cellcount=\"2\">\r\n"
                            "        <cell1 row=\"1\" text=\"a\" column=\"0\"/>\r\n"
                            "        <cell2 row=\"0\" text=\"b\" column=\"1\"/>\r\n"
                            "      </cells>\r\n"), std::string::npos) << document;

    tableau.fixeNbLignes(6);
    tableau.fixeLigne(0, {"x"});
    tableau.fixeLigne(1, {});
    tableau.fixeCellule(2, 5, "y");
    const std::string autre = workflow::DocumentXML(tableau);
    EXPECT_NE(autre.find("      <cells cellcount=\"2\">\r\n"
                         "        <cell1 row=\"0\" text=\"x\" column=\"0\"/>\r\n"
                         "        <cell2 row=\"5\" text=\"y\" column=\"2\"/>\r\n"
                         "      </cells>\r\n"), std::string::npos) << autre;
}

struct CasEchappement {
    const char* texte;
    const char* ecrit;
};

class EchappementTest : public testing::TestWithParam<CasEchappement> {};

TEST_P(EchappementTest, EscapesOnlyWhatWouldBreakTheValue)
{
    EXPECT_EQ(LigneDeCellule(GetParam().texte),
              std::string("<cell1 row=\"0\" text=\"") + GetParam().ecrit + "\" column=\"0\"/>");
}

INSTANTIATE_TEST_SUITE_P(Textes, EchappementTest, testing::Values(
    CasEchappement{"&<>\"'\t", "&amp;&lt;>&quot;'&#x9;"},
    CasEchappement{"a\r\nb", "a&#xD;&#xA;b"},
    CasEchappement{"deux  espaces ", "deux  espaces "},
    CasEchappement{"&amp;", "&amp;amp;"},
    CasEchappement{"\x01\x1a", "\x01\x1a"},
    CasEchappement{"\xf0\x9f\x98\x80 \xc3\xa9", "\xf0\x9f\x98\x80 \xc3\xa9"}));

TEST(DocumentXML, ReplacesALongerFileEntirely)
{
    test::DossierTemporaire dossier;
    for (const std::string nom : {"ancien.xml", "r\xc3\xa9sultats \"final\" (2).xml", "sans extension"}) {
        test::EcritOctets(dossier / nom, std::string(100000, 'z'));
        workflow::EnregistreTableauXML(ExempleTravaille(), dossier / nom);
        EXPECT_EQ(test::LitOctets(dossier / nom), Attendu("exemple.xml")) << nom;
    }
}

TEST(Csv, InitialTableIsTwoSeparators)
{
    EXPECT_EQ(Exporte(TableauDepouillement(), 0), ";;");
    EXPECT_EQ(Exporte(TableauDepouillement(), 1), ",,");
}

TEST(Csv, RowsAreJoinedByCrLfWithNoneAtTheEnd)
{
    const auto tableau = Tableau({{"Expéditeur", "Nombre de champs", "Référence", "Champ 2"},
                                  {"a", "1"},
                                  {"b", "2", "r", "\" quoted\"\t"}});
    EXPECT_EQ(Exporte(tableau, 0),
              "Exp\xe9" "diteur;Nombre de champs;R\xe9" "f\xe9rence;Champ 2\r\n"
              "a;1;;\r\n"
              "b;2;r;\" quoted\"\t");
}

struct CasCsv {
    const char* texte;
    int format;
    const char* ecrit;
};

class CelluleCsvTest : public testing::TestWithParam<CasCsv> {};

TEST_P(CelluleCsvTest, WritesTheCellAlone)
{
    const CasCsv& cas = GetParam();
    const char sep = cas.format == 0 ? ';' : ',';
    EXPECT_EQ(Exporte(Tableau({{cas.texte}}), cas.format), std::string(cas.ecrit) + sep + sep)
        << cas.texte << " with format " << cas.format;
}

INSTANTIATE_TEST_SUITE_P(Cellules, CelluleCsvTest, testing::Values(
    // The separator inside a cell becomes the other one; nothing is quoted.
    CasCsv{"a;b", 0, "a,b"},
    CasCsv{"a;b", 1, "a;b"},
    CasCsv{"1,5", 0, "1,5"},
    CasCsv{"1,5", 1, "1;5"},
    CasCsv{" dit \"oui\"", 0, " dit \"oui\""},
    // Windows-1252: one byte per letter, "?" for what it lacks, and an empty
    // line for text that is not UTF-8.
    CasCsv{"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", 0, "\xe9t\xe9 \x80"},
    CasCsv{"\xe2\x88\x9e", 0, "?"},
    // Formulas are neutralised; numbers keep their sign.
    CasCsv{"=1+1", 0, "'=1+1"},
    CasCsv{"+33 6 12", 0, "'+33 6 12"},
    CasCsv{"@SOMME(A1)", 1, "'@SOMME(A1)"},
    CasCsv{"-", 0, "'-"},
    CasCsv{"--5", 0, "'--5"},
    CasCsv{"-1,5,6", 0, "'-1,5,6"},
    CasCsv{"-3.", 0, "'-3."},
    CasCsv{"=A1;B1", 0, "'=A1,B1"},
    CasCsv{"-5", 0, "-5"},
    CasCsv{"+7", 1, "+7"},
    CasCsv{"-1,5", 0, "-1,5"},
    CasCsv{"-1,5", 1, "-1;5"},
    CasCsv{"+0.25", 0, "+0.25"},
    CasCsv{"a=b", 0, "a=b"}));

TEST(Csv, TextThatIsNotUtf8EmptiesItsLineOnly)
{
    EXPECT_EQ(Exporte(Tableau({{"a"}, {"\xff", "b"}, {"c"}}), 0), "a;;\r\n\r\nc;;");
}

TEST(DocumentXML, FormulasStayAsTheyAre)
{
    EXPECT_EQ(LigneDeCellule("=1+1"), "<cell1 row=\"0\" text=\"=1+1\" column=\"0\"/>");
}

TEST(Export, WindowsDocumentConvertsEveryLineAndKeepsTheDeclaration)
{
    test::DossierTemporaire dossier;
    const std::string cible = dossier / "tableau.xml";
    test::EcritOctets(cible + ".temp", "à garder");
    auto tableau = ExempleTravaille();
    tableau.fixeNbLignes(3);
    tableau.fixeLigne(2, {"\xe2\x88\x9e", "2", "\xff"});
    workflow::ExporteTableau(tableau, 3, cible);

    std::string attendu = Attendu("exemple.xml");
    const auto remplace = [&](const std::string& avant, const std::string& apres) {
        attendu.replace(attendu.find(avant), avant.size(), apres);
    };
    remplace("cellcount=\"6\"", "cellcount=\"9\"");
    remplace("<cell2 row=\"1\" text=\"Membre A\" column=\"0\"/>\r\n",
             "<cell2 row=\"1\" text=\"Membre A\" column=\"0\"/>\r\n"
             "        <cell3 row=\"2\" text=\"?\" column=\"0\"/>\r\n");
    remplace("<cell3 row=\"0\" text=\"Nombre de champs\" column=\"1\"/>\r\n"
             "        <cell4 row=\"1\" text=\"1\" column=\"1\"/>\r\n",
             "<cell4 row=\"0\" text=\"Nombre de champs\" column=\"1\"/>\r\n"
             "        <cell5 row=\"1\" text=\"1\" column=\"1\"/>\r\n"
             "        <cell6 row=\"2\" text=\"2\" column=\"1\"/>\r\n");
    // The line holding text that is not UTF-8 is emptied, as in the CSV.
    remplace("<cell5 row=\"0\" text=\"Référence\" column=\"2\"/>\r\n"
             "        <cell6 row=\"1\" text=\"Toulouse 02\" column=\"2\"/>\r\n",
             "<cell7 row=\"0\" text=\"Référence\" column=\"2\"/>\r\n"
             "        <cell8 row=\"1\" text=\"Toulouse 02\" column=\"2\"/>\r\n"
             "\r\n");
    remplace("Expéditeur", "Exp\xe9" "diteur");
    remplace("Référence", "R\xe9" "f\xe9rence");
    EXPECT_EQ(test::LitOctets(cible), attendu);
    EXPECT_EQ(test::LitOctets(cible + ".temp"), "à garder");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()),
                            std::filesystem::directory_iterator()), 2);
}

TEST(Export, WindowsDocumentLeavesNoTemporaryFile)
{
    test::DossierTemporaire dossier;
    workflow::ExporteTableau(ExempleTravaille(), 3, dossier / "tableau.xml");
    EXPECT_FALSE(std::filesystem::exists(dossier / "tableau.xml.temp"));
    EXPECT_EQ(test::LitOctets(dossier / "tableau.xml").substr(0, 23), "<?xml version=\"1.0\"?>\r\n");
}

TEST(Export, NameWithoutExtensionIsKept)
{
    test::DossierTemporaire dossier;
    workflow::ExporteTableau(ExempleTravaille(), 2, dossier / "r\xc3\xa9sultats");
    EXPECT_EQ(test::LitOctets(dossier / "r\xc3\xa9sultats"), Attendu("exemple.xml"));
}

TEST(Export, IndexOutsideTheListDoesNothing)
{
    test::DossierTemporaire dossier;
    for (const int index : {-1, 4, 99}) {
        EXPECT_NO_THROW(workflow::ExporteTableau(ExempleTravaille(), index, dossier / "tableau"));
        EXPECT_NO_THROW(workflow::ExporteTableau(ExempleTravaille(), index, ""));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));
}

class EchecTest : public testing::TestWithParam<int> {};

TEST_P(EchecTest, AFileThatCannotBeWrittenIsReported)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "fichier", "intact");
    std::filesystem::create_directory(dossier / "dossier.xml");
    for (const std::string cible : {dossier / "absent/tableau.csv", dossier / "dossier.xml",
                                    dossier / "fichier/tableau.csv"}) {
        try {
            workflow::ExporteTableau(ExempleTravaille(), GetParam(), cible);
            ADD_FAILURE() << cible << " reported as written";
        } catch (const workflow::ErreurFichier& erreur) {
            EXPECT_EQ(erreur.what(), "Impossible d'enregistrer le fichier \"" + cible + "\".");
        }
    }
    try {
        workflow::ExporteTableau(ExempleTravaille(), GetParam(), "");
        ADD_FAILURE() << "an empty name reported as written";
    } catch (const workflow::ErreurFichier& erreur) {
        EXPECT_STREQ(erreur.what(), "Aucun nom de fichier n'a été donné pour l'enregistrement du tableau.");
    }
    EXPECT_EQ(test::LitOctets(dossier / "fichier"), "intact");
    EXPECT_TRUE(std::filesystem::is_empty(dossier / "dossier.xml"));
}

TEST_P(EchecTest, AFileWrittenInPartIsReported)
{
    test::DossierTemporaire dossier;
    const std::string cible = dossier / "tableau";
    try {
        test::LimiteTailleFichiers limite(4);
        workflow::ExporteTableau(ExempleTravaille(), GetParam(), cible);
        ADD_FAILURE() << "a short write reported as written";
    } catch (const workflow::ErreurFichier& erreur) {
        EXPECT_EQ(erreur.what(), "Le fichier \"" + cible + "\" n'a pu être écrit qu'en partie.");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EchecTest, testing::Values(0, 1, 2, 3));

} // namespace
