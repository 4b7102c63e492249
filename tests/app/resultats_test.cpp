// SPDX-License-Identifier: GPL-3.0-or-later
// The results page shows what talvorin-cli synthese prints for the same
// answers, and a bar of a chart leads to the rows it counts.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "outils.h"
#include "tdirectoryedit.h"
#include "tform1.h"

// The test runs the command line tool first and keeps its output as the reference, then has the
// window process the same folder and walks through the questions, matching the page with that
// output line by line. It ends by clicking a bar and checking the table rows that this selects.
class ResultatsTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheSummaryOfTheCliAndSelectsTheRowsOfABar();
};

namespace {

// The page's text as talvorin-cli prints it: control characters as "\xHH".
QString CommeLaCli(QString texte)
{
    // Going backwards keeps the positions still to visit valid, since each replacement turns one
    // character into four.
    for (qsizetype i = texte.size() - 1; i >= 0; --i) {
        // A tab (0x09) becomes "\x09" and 0x1F becomes "\x1F": toUpper() raises the digits but
        // also the "x", which the last replace() lowers again.
        if (texte[i].unicode() < 0x20 || texte[i].unicode() == 0x7F)
            texte.replace(i, 1,
                QStringLiteral("\\x%1").arg(texte[i].unicode(), 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x'));
    }
    return texte;
}

// A line of the aligned summary, as its columns.
QStringList Colonnes(const QString& ligne)
{
    // Only two or more blanks separate columns, so an answer may contain single ones: "  a b   3"
    // gives "a b" and "3".
    return ligne.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
}

QString Figure(const QString& figures, const char* nom)
{
    // The value stops at the first blank. A name that is not found gives an empty string, which
    // then fails the comparison with the tool's line.
    return QRegularExpression(QString::fromLatin1(nom) + QStringLiteral(" : (\\S+)")).match(figures).captured(1);
}

}  // namespace

void ResultatsTest::showsTheSummaryOfTheCliAndSelectsTheRowsOfABar()
{
    const QString reponses = test::Texte(test::Fixture("cli/reponses"));
    QProcess cli;
    cli.start(QStringLiteral(TALVORIN_CLI), {QStringLiteral("synthese"), reponses});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    // The header of the columns aside, every line printed must show on the page.
    QStringList lignesCli = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(1);

    TForm1 Form1;
    Form1.show();
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(reponses);
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    auto* questions = test::Controle<QListWidget>(Form1, "ListeQuestions");
    // The results may arrive after the click returns, so this keeps the event loop running until
    // the list fills or the wait times out.
    QTRY_VERIFY(questions->count() > 0);
    auto* onglets = test::Controle<QTabWidget>(Form1, "PageControlPrincipal");
    // The results page has to be the current tab, because isVisible() below is false for a chart
    // on a hidden page.
    onglets->setCurrentWidget(test::Controle(Form1, "TabSheetResultats"));

    auto* vue = test::Controle<QChartView>(Form1, "ChartViewValeurs");
    auto* liste = test::Controle<QListView>(Form1, "ListeReponses");
    // Next line of the tool's output to match. Each question uses its heading, then one line for
    // each bar if it has a chart, then one for each listed answer.
    int lue = 0;
    int questionAvecGraphique = -1;
    for (int question = 0; question < questions->count(); ++question) {
        questions->setCurrentRow(question);
        const QString figures = test::Controle<QLabel>(Form1, "LabelFigures")->text();
        // The heading starts with the question and the number that opens the figures label; the
        // four statistics follow only when the label has them.
        QStringList ligne{
            questions->item(question)->text(), QRegularExpression(QStringLiteral("^\\d+")).match(figures).captured()};
        if (figures.contains(QStringLiteral("Somme"))) {
            for (const char* nom : {"Somme", "Moyenne", "Minimum", "Maximum"})
                ligne.append(Figure(figures, nom));
        }
        // value() gives an empty string past the end, so output that is too short fails here
        // instead of reading out of range.
        QCOMPARE(Colonnes(lignesCli.value(lue++)), ligne);
        if (vue->isVisible()) {
            questionAvecGraphique = question;
            // The axis and the bar set share their indexes: category i names bar i, and index 0 is
            // at the bottom.
            const auto* axe = qobject_cast<QBarCategoryAxis*>(vue->chart()->axes(Qt::Vertical).value(0));
            const QBarSet* barres = qobject_cast<QHorizontalBarSeries*>(vue->chart()->series().value(0))->barSets()[0];
            // The most frequent answer on top, as the summary lists it first.
            for (int barre = barres->count() - 1; barre >= 0; --barre)
                QCOMPARE(Colonnes(lignesCli.value(lue++)),
                    QStringList({CommeLaCli(axe->at(barre)), QString::number(barres->at(barre))}));
        }
        for (int reponse = 0; reponse < liste->model()->rowCount(); ++reponse)
            QCOMPARE(lignesCli.value(lue++),
                QStringLiteral("  ") + CommeLaCli(liste->model()->index(reponse, 0).data().toString()));
    }
    // Catches the opposite case, lines printed by the tool that the page never showed.
    QCOMPARE(lue, lignesCli.size());

    // Without at least one chart in the test data, the second half would have nothing to click.
    QVERIFY(questionAvecGraphique >= 0);
    questions->setCurrentRow(questionAvecGraphique);
    // The chart needs its real size on screen before a bar's position can be computed.
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    auto* serie = qobject_cast<QHorizontalBarSeries*>(vue->chart()->series().value(0));
    const QBarSet* barres = serie->barSets()[0];
    const int enHaut = barres->count() - 1;
    const QString reponse = qobject_cast<QBarCategoryAxis*>(vue->chart()->axes(Qt::Vertical).value(0))->at(enHaut);
    // Half the bar's length across, at its category's index: a top bar of 6 with index 3 is aimed
    // at (3, 3), well inside it. The point then goes from chart to scene to viewport coordinates,
    // where the click is sent.
    const QPointF milieu = vue->chart()->mapToPosition(QPointF(barres->at(enHaut) / 2, enHaut), serie);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->mapFromScene(vue->chart()->mapToScene(milieu)));

    QTRY_COMPARE(onglets->currentWidget()->objectName(), QStringLiteral("TabSheetTableau"));
    const auto* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    const QModelIndexList selection = grille->selectionModel()->selectedRows();
    // The bar's length is the number of rows that gave this answer.
    QCOMPARE(selection.size(), static_cast<qsizetype>(barres->at(enHaut)));
    for (const QModelIndex& ligne : selection) {
        // The answer may be in any column, and case is ignored, so a row passes as soon as one
        // cell matches.
        bool donneLaReponse = false;
        for (int colonne = 0; colonne < grille->model()->columnCount(); ++colonne)
            donneLaReponse
                |= grille->model()->index(ligne.row(), colonne).data().toString().compare(reponse, Qt::CaseInsensitive)
                == 0;
        QVERIFY2(donneLaReponse, qPrintable(reponse));
    }
}

namespace test {

int LanceTestsResultats(int argc, char** argv)
{
    ResultatsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "resultats_test.moc"
