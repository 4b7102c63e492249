// SPDX-License-Identifier: GPL-3.0-or-later
// talvorin-cli and the window, on the same mail folder, write the same files.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "outils.h"
#include "tform1.h"
#include "workflow/formats_export.h"

class CliFenetreTest : public QObject {
    Q_OBJECT

private slots:
    void sameCollectionAndSameExports();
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

namespace test {

int LanceTestsCliFenetre(int argc, char** argv)
{
    CliFenetreTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "cli_fenetre_test.moc"
