// SPDX-License-Identifier: GPL-3.0-or-later
// talvorin-cli and the window, on the same mail folder, write the same files,
// whatever locale the window runs in.
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <clocale>
#include <map>
#include <string>

#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "outils.h"
#include "tform1.h"
#include "workflow/formats_export.h"

class CliFenetreTest : public QObject {
    Q_OBJECT

private slots:
    void sameCollectionAndSameExports();
    void workbookSavedInAFrenchLocaleHasTheCliNumbers();
};

namespace {

QByteArray LanceCli(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(TALVORIN_CLI), arguments);
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return "échec : " + cli.readAllStandardError();
    return cli.readAllStandardOutput();
}

// The parts of a workbook but the one that records when it was made.
QByteArray PartiesDuClasseur(const std::string& fichier)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
        {QString::fromStdString(test::Fixture("support/parties_classeur.py")), QString::fromStdString(fichier)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return "échec : " + python.readAllStandardError();
    return python.readAllStandardOutput();
}

// The C library's numbers in a locale of the process, as Qt sets them from
// LANG, until the end of the test.
class LocaleNumerique {
public:
    explicit LocaleNumerique(const char* locale) : precedente_(std::setlocale(LC_NUMERIC, nullptr))
    {
        prise_ = std::setlocale(LC_NUMERIC, locale) != nullptr;
    }
    ~LocaleNumerique() { std::setlocale(LC_NUMERIC, precedente_.c_str()); }
    LocaleNumerique(const LocaleNumerique&) = delete;
    LocaleNumerique& operator=(const LocaleNumerique&) = delete;
    bool prise() const { return prise_; }

private:
    std::string precedente_;
    bool prise_ = false;
};

// The cells of each sheet of a workbook as LibreOffice Calc reads them, run
// headless in a French locale: "sheet" -> its lines as CSV (semicolons, UTF-8).
std::map<QString, QStringList> LuParLibreOffice(const QString& soffice, const std::string& classeur)
{
    test::DossierTemporaire travail;
    QProcess calc;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    environnement.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    calc.setProcessEnvironment(environnement);
    calc.start(soffice,
        {QStringLiteral("-env:UserInstallation=file://") + test::Texte(travail / "profil"),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
            QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,false,false,false,-1"),
            QStringLiteral("--outdir"), test::Texte(travail / "lu"), test::Texte(classeur)});
    std::map<QString, QStringList> feuilles;
    if (!calc.waitForFinished(300000) || calc.exitCode() != 0)
        return feuilles;
    const QDir lu(test::Texte(travail / "lu"));
    for (const QString& nom : lu.entryList(QDir::Files)) {
        const QString feuille = nom.section(u'-', -1).section(u'.', 0, 0);
        feuilles[feuille] = QString::fromStdString(test::LitOctets(lu.filePath(nom).toStdString()))
                                .split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    }
    return feuilles;
}

}  // namespace

void CliFenetreTest::sameCollectionAndSameExports()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    const QString courrier = test::Texte(test::Fixture("cli/courrier"));
    test::DossierTemporaire fenetre;
    test::DossierTemporaire cli;

    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->setDirectory(courrier);
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(fenetre.chemin().string()));
    const int lignesAvant = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement")).size();
    test::Controle<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    const QStringList lignesFenetre
        = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement")).mid(lignesAvant);
    const QByteArray sortieCli = LanceCli({QStringLiteral("collecter"), courrier, test::Texte(cli.chemin().string())});
    QCOMPARE(QString::fromUtf8(sortieCli).replace(
                 test::Texte(cli.chemin().string()), test::Texte(fenetre.chemin().string())),
        lignesFenetre.join(u'\n') + u'\n');

    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(fenetre / "Toulouse 02"));
    const int lignesAvantDepouillement
        = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement")).size();
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    const QString lignesDepouillement = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement"))
                                            .mid(lignesAvantDepouillement)
                                            .join(u'\n')
        + u'\n';
    for (const workflow::FormatExport& exporte : workflow::FormatsExport()) {
        const int format = workflow::IndexFormat(exporte.format);
        // Named with the format's extension, which the window gives a name.
        const std::string nom = "format" + std::to_string(format) + std::string(exporte.extension);
        test::Controle<QComboBox>(Form1, "ComboBoxFormats")->setCurrentIndex(format);
        test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(test::Texte(fenetre / nom));
        test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
        const QByteArray sortie = LanceCli({QStringLiteral("depouiller"), test::Texte(cli / "Toulouse 02"),
            QString::number(format), test::Texte(cli / nom)});
        QCOMPARE(QString::fromUtf8(sortie).replace(
                     test::Texte(cli.chemin().string()), test::Texte(fenetre.chemin().string())),
            lignesDepouillement);
        // A workbook carries the second it was made in, and its compression
        // follows: the same table gives the same parts but that one.
        if (exporte.format == workflow::Format::Xlsx) {
            const QByteArray parties = PartiesDuClasseur(cli / nom);
            QVERIFY2(parties.contains("xl/worksheets/sheet1.xml"), parties.constData());
            QCOMPARE(parties, PartiesDuClasseur(fenetre / nom));
        } else {
            QCOMPARE(test::LitOctets(cli / nom), test::LitOctets(fenetre / nom));
        }
    }
}

// A user whose desktop is in French: Qt gives the C library her notation of
// numbers, "4,5"; the workbook's values, column widths and margins are
// still written "4.5", which Calc reads as four and a half.
void CliFenetreTest::workbookSavedInAFrenchLocaleHasTheCliNumbers()
{
    const LocaleNumerique francaise("fr_FR.UTF-8");
    if (!francaise.prise())
        QFAIL("locale fr_FR.UTF-8 absente : lancer scripts/installe-dependances.sh");
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    const QString reponses = test::Texte(test::Fixture("cli/reponses"));
    test::DossierTemporaire sortie;
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(reponses);
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    test::Controle<QComboBox>(Form1, "ComboBoxFormats")->setCurrentIndex(workflow::IndexFormat(workflow::Format::Xlsx));
    test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(test::Texte(sortie / "fenetre.xlsx"));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    LanceCli({QStringLiteral("depouiller"), reponses, QString::number(workflow::IndexFormat(workflow::Format::Xlsx)),
        test::Texte(sortie / "cli.xlsx")});
    const QByteArray parties = PartiesDuClasseur(sortie / "fenetre.xlsx");
    QVERIFY2(parties.contains("<v>4.5</v>"), parties.constData());
    QCOMPARE(parties, PartiesDuClasseur(sortie / "cli.xlsx"));

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("soffice absent (paquet libreoffice-calc-nogui)");
    const auto feuilles = LuParLibreOffice(soffice, sortie / "fenetre.xlsx");
    QVERIFY(feuilles.contains(QStringLiteral("Tableau")));
    const QStringList tableau = feuilles.at(QStringLiteral("Tableau"));
    QCOMPARE(tableau.size(), 4);
    // Calc shows them in its own notation: the user's.
    QCOMPARE(tableau[1].section(u';', 6, 6), QStringLiteral("4,5"));
    QCOMPARE(tableau[3].section(u';', 6, 6), QStringLiteral("-1,5"));
}

namespace test {

int LanceTestsCliFenetre(int argc, char** argv)
{
    CliFenetreTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "cli_fenetre_test.moc"
