// SPDX-License-Identifier: GPL-3.0-or-later
// The results page shows what talvorin-cli synthese prints for the same
// answers, and a bar of a chart leads to the rows it counts; the people
// asked are given by hand or from the message sent, and the reminder, the
// copied addresses and the report reach the user's programs.
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCheckBox>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QValueAxis>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "choixquestionnaire.h"
#include "envoiquestionnaire.h"
#include "graduation.h"
#include "outils.h"
#include "parsing/message_mime.h"
#include "tdirectoryedit.h"
#include "tform1.h"
#include "workflow/interroges.h"
#include "workflow/messages_envoi.h"
#include "workflow/questionnaire_redige.h"
#include "workflow/messages_resultats.h"
#include "workflow/messages_serveur.h"
#include "workflow/rappel.h"

// Drives a real TForm1 through its named controls and checks what the results page shows, keeps on
// disk and hands to other programs. Most tests build a FenetreDepouillee, which writes two answers
// into a temporary folder and clicks the tally button; they then wait with a QTRY macro, since the
// constructor does not wait for the figures. A dialog that blocks the click opening it is answered
// by a timer armed beforehand. Bureau replaces the desktop through environment variables, so it
// has to be alive when the reminder button is clicked.
class ResultatsTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheSummaryOfTheCliAndSelectsTheRowsOfABar();
    void countAxisMarksAreRoundNumbers_data();
    void countAxisMarksAreRoundNumbers();
    void pastedAddressesAreKeptAndComparedWithTheAnswers();
    void peopleAskedBoxHoldsTheListOfTheReferenceTallied();
    void tabKeyWalksThePeopleAskedAsTheyShow();
    void copyPutsWhoHasNotAnsweredOnTheClipboard();
    void reminderOpensAMailtoLinkThroughTheDesktop();
    void reminderWithoutAMailProgramCopiesTheAddresses_data();
    void reminderWithoutAMailProgramCopiesTheAddresses();
    void reminderTooLongForAMailProgramCopiesTheAddresses();
    void answerLeftOutOfTheFiguresLeadsToItsRow();
    void chartTakesTheColoursOfADarkWindow();
    void reportIsWrittenWhereTheDialogSays();
    void sentQuestionnaireIsPickedAmongTheSentMessages();
    void reminderIsSentFromTheProgramToThoseWhoHaveNotAnswered();
    void questionnaireWrittenOnPageTwoIsKeptForItsReference();
    void reminderGoesOutThroughTheTestServerOnceConfirmed();
};

namespace {

// The desktop as xdg-open finds it, in folders of the test's own: with a
// mail program for mailto: links (a script that writes down the link it is
// given), with none and no browser either, or without xdg-open at all.
class Bureau {
public:
    // Absente keeps the real PATH but registers no handler, so xdg-open runs and fails;
    // SansXdgOpen leaves nothing to run.
    enum class Messagerie { Presente, Absente, SansXdgOpen };

    // Every change of a variable goes through fixe(), without which the destructor could not undo
    // it. The mail program is installed last, for Presente alone.
    explicit Bureau(Messagerie messagerie)
    {
        // This folder exists but stays empty: used as the system-wide search path, it hides the
        // handlers installed on the machine that runs the tests.
        const std::string vide = dossier_ / "vide";
        std::filesystem::create_directories(vide);
        fixe("XDG_CONFIG_HOME", dossier_ / "config");
        fixe("XDG_DATA_HOME", dossier_ / "donnees");
        fixe("XDG_CONFIG_DIRS", vide);
        fixe("XDG_DATA_DIRS", vide);
        // With no desktop named, xdg-open uses its generic search instead of handing the link to a
        // desktop's own tool.
        fixe("XDG_CURRENT_DESKTOP", "");
        fixe("DESKTOP_SESSION", "");
        // Nobody answers at this address, so the real session's bus plays no part.
        fixe("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        // xdg-open looks for the program of a link's scheme on a display only.
        fixe("DISPLAY", ":0");
        // The command "false" exits with a failure, so falling back on a browser fails as well.
        fixe("BROWSER", "false");
        if (messagerie == Messagerie::SansXdgOpen)
            fixe("PATH", vide);
        if (messagerie != Messagerie::Presente)
            return;
        // These are the places searched under the two variables set above: the program's entry in
        // XDG_DATA_HOME/applications, the default choice in XDG_CONFIG_HOME/mimeapps.list.
        std::filesystem::create_directories(dossier_.chemin() / "donnees/applications");
        std::filesystem::create_directories(dossier_.chemin() / "config");
        test::EcritOctets(
            dossier_ / "config/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=messagerie.desktop\n");
        const std::string script = dossier_ / "messagerie";
        // The link is written to a temporary name, then renamed, so lien() cannot read half of it.
        // printf takes it as an argument of %s, which keeps the percent signs of an encoded link
        // as they are.
        test::EcritOctets(script,
            "#!/bin/sh\nprintf %s \"$1\" > \"" + lienRecu() + ".tmp\" && mv \"" + lienRecu() + ".tmp\" \"" + lienRecu()
                + "\"\n");
        // The Exec line runs the script directly, so it needs the right to execute.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // %u is replaced by the link, which the script receives as $1.
        test::EcritOctets(dossier_ / "donnees/applications/messagerie.desktop",
            "[Desktop Entry]\nType=Application\nName=Messagerie\nExec=" + script
                + " %u\nMimeType=x-scheme-handler/mailto;\n");
    }
    // Goes backwards so that a variable changed twice ends at its first value: changed from "x" to
    // "a" then "b", it has "x" and "a" recorded, and is set to "a", then "x". A variable that did
    // not exist is removed, not left empty.
    ~Bureau()
    {
        for (auto variable = avant_.rbegin(); variable != avant_.rend(); ++variable) {
            if (variable->second)
                qputenv(variable->first.c_str(), *variable->second);
            else
                qunsetenv(variable->first.c_str());
        }
    }
    // A copy would put the variables back a second time, perhaps over later changes.
    Bureau(const Bureau&) = delete;
    Bureau& operator=(const Bureau&) = delete;

    // The link the mail program was given; empty before.
    QUrl lien() const
    {
        if (!std::filesystem::exists(lienRecu()))
            return {};
        // The script wrote the link percent-encoded; fromEncoded keeps it so, and the test decodes
        // each part itself.
        return QUrl::fromEncoded(QByteArray::fromStdString(test::LitOctets(lienRecu())));
    }

private:
    std::string lienRecu() const { return dossier_ / "lien"; }
    void fixe(const std::string& variable, const std::string& valeur)
    {
        // Recorded before the change. nullopt means the variable did not exist, which differs from
        // an empty value.
        avant_.emplace_back(variable,
            qEnvironmentVariableIsSet(variable.c_str()) ? std::optional<QByteArray>(qgetenv(variable.c_str()))
                                                        : std::nullopt);
        qputenv(variable.c_str(), QByteArray::fromStdString(valeur));
    }

    // Members are destroyed after the destructor's body, so the variables stop pointing into this
    // folder before it goes.
    test::DossierTemporaire dossier_;
    std::vector<std::pair<std::string, std::optional<QByteArray>>> avant_;
};

// What a message box of the window said within `delai` milliseconds, once
// closed; empty when none showed. Watched from a timer, which runs inside
// the box's own loop too when it waits for its answer.
QString TexteDeLaBoite(const QWidget& fenetre, int delai)
{
    // Declared before the timer, hence destroyed after it: no tick can write to a string that is
    // gone.
    QString texte;
    QTimer guet;
    QObject::connect(&guet, &QTimer::timeout, [&] {
        auto* boite = fenetre.findChild<QMessageBox*>();
        // Once a text is held, later boxes are left alone, so the first one is reported.
        if (boite && boite->isVisible() && texte.isEmpty()) {
            texte = boite->text();
            // Closes the box from inside its loop; a box waiting for its answer would otherwise
            // hold up the wait below.
            boite->accept();
        }
    });
    guet.start(20);
    // Running out of time is a valid outcome, told by the empty text, so the result is dropped.
    // When no box is expected, the call lasts the whole `delai`.
    static_cast<void>(QTest::qWaitFor([&] { return !texte.isEmpty(); }, delai));
    return texte;
}

}  // namespace

// QFETCH and addColumn need the enum known as a metatype. The macro specialises a Qt template and
// has to stand at global scope, which is why the unnamed namespace closes before it and opens
// again after.
Q_DECLARE_METATYPE(Bureau::Messagerie)

namespace {

// The page's text as talvorin-cli prints it: control characters as "\xHH".
QString CommeLaCli(QString texte)
{
    // Runs from the end because a replacement turns one character into four; the positions still
    // to visit lie before it and do not move.
    for (qsizetype i = texte.size() - 1; i >= 0; --i) {
        // For U+001B, arg() gives "\x1b", toUpper() "\X1B", and the last replace puts the small x
        // back: "\x1B".
        if (texte[i].unicode() < 0x20 || texte[i].unicode() == 0x7F)
            texte.replace(i, 1,
                QStringLiteral("\\x%1").arg(texte[i].unicode(), 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x'));
    }
    return texte;
}

// A line of the aligned summary, as its columns.
QStringList Colonnes(const QString& ligne)
{
    // Two blanks or more separate columns, so a single one inside a text stays: "  Toulouse 02
    // 12" gives "Toulouse 02" and "12".
    return ligne.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
}

QString Figure(const QString& figures, const char* nom)
{
    // Takes what follows the name up to the next blank: "Moyenne : 1,5" gives "1,5" with its
    // comma. The name goes into the pattern unescaped, so it must hold no special character. An
    // absent figure gives an empty string.
    return QRegularExpression(QString::fromLatin1(nom) + QStringLiteral(" : (\\S+)")).match(figures).captured(1);
}

}  // namespace

// Runs the command line tool and the window on the same answers, then walks the printed lines with
// `lue` while going through the page: for each question its figures, its bars, its listed answers.
// Each comparison uses up one line, so the order must agree as well as the texts.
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
    // The list fills some time after the click, hence the wait.
    QTRY_VERIFY(questions->count() > 0);
    auto* onglets = test::Controle<QTabWidget>(Form1, "PageControlPrincipal");
    onglets->setCurrentWidget(test::Controle(Form1, "TabSheetResultats"));

    auto* vue = test::Controle<QChartView>(Form1, "ChartViewValeurs");
    auto* liste = test::Controle<QListView>(Form1, "ListeReponses");
    int lue = 0;
    // Stays at -1 if no question shows a chart, and the check after the loop then fails.
    int questionAvecGraphique = -1;
    for (int question = 0; question < questions->count(); ++question) {
        questions->setCurrentRow(question);
        const QString figures = test::Controle<QLabel>(Form1, "LabelFigures")->text();
        QStringList ligne{
            questions->item(question)->text(), QRegularExpression(QStringLiteral("^\\d+")).match(figures).captured()};
        // "Somme" decides for the four figures together: the printed line has six columns with
        // them, two without.
        if (figures.contains(QStringLiteral("Somme"))) {
            for (const char* nom : {"Somme", "Moyenne", "Minimum", "Maximum"})
                ligne.append(Figure(figures, nom));
        }
        // value() gives an empty string past the end, so a missing line shows as a failed
        // comparison, not as a crash.
        QCOMPARE(Colonnes(lignesCli.value(lue++)), ligne);
        if (vue->isVisible()) {
            questionAvecGraphique = question;
            const auto* axe = qobject_cast<QBarCategoryAxis*>(vue->chart()->axes(Qt::Vertical).value(0));
            const QBarSet* barres = qobject_cast<QHorizontalBarSeries*>(vue->chart()->series().value(0))->barSets()[0];
            // The most frequent answer on top, as the summary lists it first.
            for (int barre = barres->count() - 1; barre >= 0; --barre)
                QCOMPARE(Colonnes(lignesCli.value(lue++)),
                    QStringList({CommeLaCli(axe->at(barre)), QString::number(barres->at(barre))}));
        }
        // The model may have no rows, and then no printed line is used up.
        for (int reponse = 0; reponse < liste->model()->rowCount(); ++reponse) {
            const QModelIndex ligne = liste->model()->index(reponse, 0);
            QCOMPARE(lignesCli.value(lue++), QStringLiteral("  ") + CommeLaCli(ligne.data().toString()));
            // A line wider than the list reads whole when pointed at.
            QCOMPARE(ligne.data(Qt::ToolTipRole), ligne.data());
        }
    }
    // Catches lines that the tool prints and the page does not show.
    QCOMPARE(lue, lignesCli.size());

    QVERIFY(questionAvecGraphique >= 0);
    questions->setCurrentRow(questionAvecGraphique);
    // The chart's coordinates used for the click are meaningful only once the window is laid out
    // and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    auto* serie = qobject_cast<QHorizontalBarSeries*>(vue->chart()->series().value(0));
    const QBarSet* barres = serie->barSets()[0];
    // The axis of the counts marks whole numbers only, the largest count within it.
    const auto* axeNombres = qobject_cast<QValueAxis*>(vue->chart()->axes(Qt::Horizontal).value(0));
    // With dynamic ticks the marks are placed from the anchor by steps of the interval: from 0, a
    // whole step gives whole marks.
    QCOMPARE(axeNombres->tickType(), QValueAxis::TicksDynamic);
    QVERIFY(axeNombres->tickInterval() >= 1);
    // A step of 2.5 passes the check above but leaves 0.5 here.
    QCOMPARE(std::fmod(axeNombres->tickInterval(), 1.0), 0.0);
    QCOMPARE(axeNombres->tickAnchor(), 0.0);
    // The last bar, drawn on top, has the largest count.
    QVERIFY(axeNombres->max() >= barres->at(barres->count() - 1));
    const int enHaut = barres->count() - 1;
    const QString reponse = qobject_cast<QBarCategoryAxis*>(vue->chart()->axes(Qt::Vertical).value(0))->at(enHaut);
    // In the series' coordinates x is a count and y the rank of the bar: a top bar of 6 answers at
    // rank 3 is clicked at (3, 3), halfway along it.
    const QPointF milieu = vue->chart()->mapToPosition(QPointF(barres->at(enHaut) / 2, enHaut), serie);
    // The point goes from the chart to the scene, then to the viewport, which is the widget that
    // receives a view's mouse events.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->mapFromScene(vue->chart()->mapToScene(milieu)));

    QTRY_COMPARE(onglets->currentWidget()->objectName(), QStringLiteral("TabSheetTableau"));
    const auto* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    const QModelIndexList selection = grille->selectionModel()->selectedRows();
    // One selected row per answer counted by the bar.
    QCOMPARE(selection.size(), static_cast<qsizetype>(barres->at(enHaut)));
    for (const QModelIndex& ligne : selection) {
        bool donneLaReponse = false;
        // The column of the question is not assumed: one cell of the row holding the answer is
        // enough. Capitals are ignored, so an answer typed in another case still matches its bar.
        for (int colonne = 0; colonne < grille->model()->columnCount(); ++colonne)
            donneLaReponse
                |= grille->model()->index(ligne.row(), colonne).data().toString().compare(reponse, Qt::CaseInsensitive)
                == 0;
        QVERIFY2(donneLaReponse, qPrintable(reponse));
    }
}

namespace {

// A window whose table holds the answers of Marie and of someone nobody
// asked, and of anyone `autres` names (file name and text), shown at its
// results page once they are computed.
class FenetreDepouillee {
public:
    // The files are written before the tally is started. On return the figures may still be
    // missing, so each test waits for a control to be filled, shown or enabled.
    explicit FenetreDepouillee(const std::vector<std::pair<std::string, std::string>>& autres = {})
    {
        // The first pair of marks holds the reference, the second the answer: 2 for Marie, 1 for
        // Autre.
        test::EcritOctets(
            reference_ / "Marie.txt", "From: Marie (marie.dupont@exemple.fr)\r\n\r\n-|Toulouse 02|- -|2|-\r\n");
        test::EcritOctets(reference_ / "Autre.txt", "From: Autre (autre@exemple.fr)\r\n\r\n-|Toulouse 02|- -|1|-\r\n");
        for (const auto& [nom, texte] : autres)
            test::EcritOctets(reference_ / nom, texte);
        Form1.show();
        depouille(reference_.chemin().string());
    }

    // Tallies that folder, as the user does, and comes back to the results.
    void depouille(const std::string& dossier)
    {
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(test::Texte(dossier));
        test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
        // Comes after the click, so the results are in front whichever page the tally left there.
        Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetResultats"));
    }

    // Pastes the addresses and keeps them, as the user does.
    void garde(const QString& adresses)
    {
        test::Controle<QPlainTextEdit>(Form1, "MemoAdresses")->setPlainText(adresses);
        // click() does nothing on a disabled button, so callers first wait until this one is
        // enabled.
        test::Controle<QPushButton>(Form1, "ButtonGarderAdresses")->click();
    }
    QString participation() const { return test::Controle<QLabel>(Form1, "LabelParticipation")->text(); }
    QStringList sansReponse() const
    {
        // Keeps the order of the list, which the tests compare as well as the texts.
        QStringList lignes;
        const auto* liste = test::Controle<QListWidget>(Form1, "ListeSansReponse");
        for (int i = 0; i < liste->count(); ++i)
            lignes.append(liste->item(i)->text());
        return lignes;
    }
    std::string dossier() const { return reference_.chemin().string(); }

    // Declared before Form1 because members are built in that order: the window must find the
    // temporary data folder in place.
    test::DonneesUtilisateur donnees;
    TForm1 Form1;

private:
    test::DossierTemporaire reference_;
};

QString Q(const std::string& texte)
{
    // The bytes are read as UTF-8, which the messages and the escaped literals hold.
    return QString::fromStdString(texte);
}

}  // namespace

void ResultatsTest::countAxisMarksAreRoundNumbers_data()
{
    // The steps agree with one rule: the smallest of 1, 2 or 5 times a power of ten that is at
    // least plusGrand / 5, and never below 1. For 12, 12 / 5 = 2.4 leads to 5; for 38, 7.6 leads
    // to 10.
    QTest::addColumn<double>("plusGrand");
    QTest::addColumn<double>("pas");
    // 1 / 5 = 0.2 would ask for fractions of an answer; the step stays at 1.
    QTest::newRow("one answer") << 1.0 << 1.0;
    QTest::newRow("three") << 3.0 << 1.0;
    QTest::newRow("six") << 6.0 << 2.0;
    QTest::newRow("twelve") << 12.0 << 5.0;
    QTest::newRow("thirty-eight") << 38.0 << 10.0;
    // 100 / 5 is exactly 20, which is kept, whereas 1001 / 5 = 200.2 in the next row just passes
    // 200 and goes up to 500.
    QTest::newRow("a hundred") << 100.0 << 20.0;
    QTest::newRow("a thousand and one") << 1001.0 << 500.0;
    QTest::newRow("thousands") << 6737.0 << 2000.0;
}

// 0, 2000, 4000 … up to the largest count, never 0, 1348, 2696 ….
void ResultatsTest::countAxisMarksAreRoundNumbers()
{
    QFETCH(double, plusGrand);
    QFETCH(double, pas);
    QCOMPARE(PasDeGraduation(plusGrand, 5), pas);
}

void ResultatsTest::pastedAddressesAreKeptAndComparedWithTheAnswers()
{
    FenetreDepouillee fenetre;
    auto* garder = test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses");
    QTRY_VERIFY(garder->isEnabled());
    // Before a list is kept nobody is known to be missing, so there is nothing to copy.
    QVERIFY(!test::Controle<QPushButton>(fenetre.Form1, "ButtonCopierAdresses")->isEnabled());
    // The empty box says what it is for.
    QCOMPARE(fenetre.participation(), Q(workflow::messages::ListeAGarder));
    // Mixes a name with brackets, other capitals than in Marie's answer, a semicolon and a line
    // break, and ends with a line that holds no address.
    fenetre.garde(QStringLiteral("Marie <MARIE.DUPONT@exemple.fr>; zoe@exemple.fr\nsans adresse"));

    // One of two: Marie is matched in spite of the capitals, zoe is missing, and Autre, whom
    // nobody asked, does not count.
    QTRY_COMPARE(fenetre.participation(), Q(workflow::messages::ReponsesSurInterroges(1, 2)));
    // Those who have not answered come first, then answers from outside the list, then unreadable
    // lines. The 2 is the line's number in the pasted text, whose first line holds both addresses.
    QCOMPARE(fenetre.sansReponse(),
        QStringList({Q(workflow::messages::SansReponse("zoe@exemple.fr")),
            Q(workflow::messages::HorsListe("Autre (autre@exemple.fr)")),
            Q(workflow::messages::LigneIllisible(2, workflow::messages::SansAdresse("sans adresse")))}));
    QCOMPARE(fenetre.Form1.statusBar()->currentMessage(), Q(workflow::messages::ListeGardee(2)));
    const auto gardee = workflow::InterrogesEnregistres(fenetre.dossier());
    QVERIFY(gardee);
    // The address is kept with its capitals and without the name; only the comparison with the
    // answers ignores case.
    QCOMPARE(gardee->adresses, (std::vector<std::string>{"MARIE.DUPONT@exemple.fr", "zoe@exemple.fr"}));

    // Nothing to keep: the list kept stays, and the user is told why.
    test::Controle<QPlainTextEdit>(fenetre.Form1, "MemoAdresses")->setPlainText(QStringLiteral("personne"));
    garder->click();
    // Looked for right after the click, so this box must not block: click() returns while it is
    // still open.
    QMessageBox* boite = test::BoiteErreur();
    QVERIFY(boite);
    QCOMPARE(boite->text(), QString::fromUtf8(workflow::messages::TexteSansAdresse));
    test::FermeBoitesErreur();
    // The refused text has not replaced the two addresses kept earlier.
    QCOMPARE(workflow::InterrogesEnregistres(fenetre.dossier())->adresses.size(), 2u);
}

// After the tally of another reference, the addresses of the first one are
// not there to be kept under it by mistake.
void ResultatsTest::peopleAskedBoxHoldsTheListOfTheReferenceTallied()
{
    FenetreDepouillee fenetre;
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    const auto* memo = test::Controle<QPlainTextEdit>(fenetre.Form1, "MemoAdresses");
    fenetre.garde(QStringLiteral("Marie <marie.dupont@exemple.fr>; zoe@exemple.fr"));
    const QString gardee = QStringLiteral("marie.dupont@exemple.fr\nzoe@exemple.fr");
    // Once kept, the pasted text is shown again as bare addresses, one per line, hence the wait
    // for this exact form.
    QTRY_COMPARE(memo->toPlainText(), gardee);

    test::DossierTemporaire autre;
    test::EcritOctets(autre / "Luc.txt", "From: Luc (luc@exemple.fr)\r\n\r\n-|Lyon 03|- -|3|-\r\n");
    fenetre.depouille(autre.chemin().string());
    // Checked at once, before the figures arrive: the old list must already be gone while the
    // tally runs. The same check after the wait shows that it does not come back.
    QCOMPARE(memo->toPlainText(), QString());
    QTRY_COMPARE(fenetre.participation(), Q(workflow::messages::ListeAGarder));
    QCOMPARE(memo->toPlainText(), QString());

    // Back to the first reference: its list.
    fenetre.depouille(fenetre.dossier());
    QTRY_COMPARE(memo->toPlainText(), gardee);
}

void ResultatsTest::tabKeyWalksThePeopleAskedAsTheyShow()
{
    FenetreDepouillee fenetre;
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    // The focus belongs to the active window; without this the key presses would have no widget to
    // go to.
    QApplication::setActiveWindow(&fenetre.Form1);
    QVERIFY(QTest::qWaitForWindowActive(&fenetre.Form1));
    test::Controle(fenetre.Form1, "MemoAdresses")->setFocus();
    // The buttons below the pasted list, row after row.
    for (const char* suivant :
        {"ButtonGarderAdresses", "ButtonChoisirMessage", "ButtonChoisirListe", "ListeSansReponse"}) {
        // Each press goes to the widget reached by the one before, so a control slipped in between
        // fails the next check. The first press also shows that the memo does not take Tab as
        // text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), test::Controle(fenetre.Form1, suivant));
    }
}

void ResultatsTest::copyPutsWhoHasNotAnsweredOnTheClipboard()
{
    FenetreDepouillee fenetre;
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    fenetre.garde(QStringLiteral("marie.dupont@exemple.fr, zoe@exemple.fr, luc@exemple.fr"));
    auto* copier = test::Controle<QPushButton>(fenetre.Form1, "ButtonCopierAdresses");
    QTRY_VERIFY(copier->isEnabled());
    // Emptied first, so that a text left by an earlier test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    copier->click();
    // Marie has answered and is left out; the others keep the order of the list.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("zoe@exemple.fr, luc@exemple.fr"));
    QCOMPARE(fenetre.Form1.statusBar()->currentMessage(), Q(workflow::messages::AdressesCopiees(2)));
}

void ResultatsTest::reminderOpensAMailtoLinkThroughTheDesktop()
{
    FenetreDepouillee fenetre;
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    // The plus sign is there on purpose: in a query it may be read as a blank, so the link must
    // carry it in a form that survives decoding.
    fenetre.garde(QStringLiteral("marie.dupont@exemple.fr, zoe@exemple.fr, luc+chorale@exemple.fr"));
    auto* rappel = test::Controle<QPushButton>(fenetre.Form1, "ButtonEcrireRappel");
    QTRY_VERIFY(rappel->isEnabled());
    // Bureau changes XDG_DATA_HOME too, so it comes once the window is built and its list kept.
    // Declared after `fenetre`, it is destroyed first and gives the earlier values back.
    const Bureau bureau(Bureau::Messagerie::Presente);
    rappel->click();
    // The link passes through xdg-open and the script, both separate processes, hence the long
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(!bureau.lien().isEmpty(), 20000);
    const QUrl lien = bureau.lien();
    QCOMPARE(lien.scheme(), QStringLiteral("mailto"));
    // An empty path means no visible recipient: the people are in bcc, where they do not see one
    // another's addresses.
    QCOMPARE(lien.path(), QString());
    const QUrlQuery requete(lien);
    QCOMPARE(requete.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded),
        QStringLiteral("zoe@exemple.fr,luc+chorale@exemple.fr"));
    // Without a subject from the message sent, the reference stands for it.
    QCOMPARE(
        requete.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Rappel : Toulouse 02"));
    // xdg-open ends as soon as the mail program has the link: nothing to say.
    QCOMPARE(TexteDeLaBoite(fenetre.Form1, 2000), QString());
}

void ResultatsTest::reminderWithoutAMailProgramCopiesTheAddresses_data()
{
    QTest::addColumn<Bureau::Messagerie>("messagerie");
    // xdg-open: "no method available", the usual case of webmail users.
    QTest::newRow("no program for mail links") << Bureau::Messagerie::Absente;
    // Here the program cannot even be started, another failure than an xdg-open that runs and ends
    // with an error; both must lead to the same message.
    QTest::newRow("no xdg-open") << Bureau::Messagerie::SansXdgOpen;
}

void ResultatsTest::reminderWithoutAMailProgramCopiesTheAddresses()
{
    QFETCH(Bureau::Messagerie, messagerie);
    FenetreDepouillee fenetre;
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    fenetre.garde(QStringLiteral("marie.dupont@exemple.fr, zoe@exemple.fr, luc@exemple.fr"));
    auto* rappel = test::Controle<QPushButton>(fenetre.Form1, "ButtonEcrireRappel");
    QTRY_VERIFY(rappel->isEnabled());
    QGuiApplication::clipboard()->clear();
    {
        // Needed around the click only: a child process keeps the environment it was started with,
        // so the variables can be put back before the box shows.
        const Bureau bureau(messagerie);
        rappel->click();
    }
    QCOMPARE(TexteDeLaBoite(fenetre.Form1, 20000), QString::fromUtf8(workflow::messages::MessagerieIntrouvable));
    // The addresses are already copied when the message shows, so the user can paste them into a
    // mail by hand.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("zoe@exemple.fr, luc@exemple.fr"));
}

void ResultatsTest::reminderTooLongForAMailProgramCopiesTheAddresses()
{
    FenetreDepouillee fenetre;
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    QStringList adresses;
    // 10 addresses of 28 characters and 90 of 29 make 2,890 before separators or encoding. None of
    // them has answered, so all go into the reminder.
    for (int i = 0; i < 100; ++i)
        adresses.append(QStringLiteral("choriste.numero.%1@exemple.fr").arg(i));
    fenetre.garde(adresses.join(u'\n'));
    auto* rappel = test::Controle<QPushButton>(fenetre.Form1, "ButtonEcrireRappel");
    QTRY_VERIFY(rappel->isEnabled());
    // A mail program is present, so the message can only come from the length.
    const Bureau bureau(Bureau::Messagerie::Presente);
    QGuiApplication::clipboard()->clear();
    rappel->click();
    QCOMPARE(TexteDeLaBoite(fenetre.Form1, 5000), QString::fromUtf8(workflow::messages::LienTropLong));
    QCOMPARE(QGuiApplication::clipboard()->text(), adresses.join(QStringLiteral(", ")));
    // The link was not handed over at all, not even cut short.
    QVERIFY(bureau.lien().isEmpty());
}

namespace {

// Zoé's answer to the question of numbers is none.
const std::pair<std::string, std::string> ReponseDeZoe{
    "Zoe.txt", "From: Zo\xc3\xa9 (zoe@exemple.fr)\r\n\r\n-|Toulouse 02|- -|3?|-\r\n"};

// Saves the report through the dialog, as the user does; what the dialog
// proposed first.
QString ExporteLeRapport(FenetreDepouillee& fenetre, const QString& fichier)
{
    auto* exporter = test::Controle<QPushButton>(fenetre.Form1, "ButtonExporterRapport");
    QString propose;
    // The click below blocks in the dialog's own loop, so the timer is armed first and fires
    // inside that loop. If another window is in front, nothing is chosen and the returned name
    // stays empty.
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        propose = dialogue->selectedFiles().value(0);
        dialogue->selectFile(fichier);
        // Called by name because QFileDialog declares accept() protected.
        QMetaObject::invokeMethod(dialogue, "accept");
    });
    exporter->click();
    return propose;
}

// The text of a PDF file; empty without pdftotext.
QString TexteDuPdf(const QString& fichier)
{
    QProcess pdftotext;
    // The dash sends the text to standard output instead of a file.
    pdftotext.start(QStringLiteral("pdftotext"), {fichier, QStringLiteral("-")});
    // waitForFinished() also returns false when the program could not be started, so a missing
    // pdftotext gives an empty text.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace

// A dark desktop's colours reach the chart, which would otherwise stay a
// white box with labels drawn for a light one, before and after it is drawn.
void ResultatsTest::chartTakesTheColoursOfADarkWindow()
{
    FenetreDepouillee fenetre;
    QPalette sombre = fenetre.Form1.palette();
    sombre.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
    sombre.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    sombre.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
    auto* vue = test::Controle<QChartView>(fenetre.Form1, "ChartViewValeurs");
    QTRY_VERIFY(vue->isVisible());
    // Kept to be compared, never read through: the next tally replaces the chart.
    const QChart* clair = vue->chart();
    fenetre.Form1.setPalette(sombre);
    // A QCOMPARE that fails in a lambda leaves only the lambda, but the failure is recorded and
    // the test still fails.
    const auto verifie = [&] {
        QCOMPARE(vue->chart()->backgroundBrush().color(), sombre.color(QPalette::Base));
        for (const QAbstractAxis* axe : vue->chart()->axes())
            QCOMPARE(axe->labelsBrush().color(), sombre.color(QPalette::Text));
    };
    verifie();
    // A new tally builds a new chart, which must take the window's palette by itself, as no
    // palette change follows.
    fenetre.depouille(fenetre.dossier());
    // Without waiting for another chart, the second check could look at the first one again.
    QTRY_VERIFY(vue->chart() != clair);
    verifie();
}

void ResultatsTest::answerLeftOutOfTheFiguresLeadsToItsRow()
{
    FenetreDepouillee fenetre({ReponseDeZoe});
    auto* questions = test::Controle<QListWidget>(fenetre.Form1, "ListeQuestions");
    QTRY_VERIFY(questions->count() > 0);
    questions->setCurrentRow(0);
    const QString figures = test::Controle<QLabel>(fenetre.Form1, "LabelFigures")->text();
    // 2 + 1 = 3, without Zoé's "3?"; the average divides by the two answers counted, 3 / 2, and
    // shows a French comma.
    QCOMPARE(Figure(figures, "Somme"), QStringLiteral("3"));
    QCOMPARE(Figure(figures, "Moyenne"), QStringLiteral("1,5"));
    QVERIFY2(figures.contains(Q(workflow::messages::HorsDesChiffres(1))), qPrintable(figures));
    auto* liste = test::Controle<QListView>(fenetre.Form1, "ListeReponses");
    // The list holds just the answer that was not counted.
    QCOMPARE(liste->model()->rowCount(), 1);
    const QModelIndex nonComptee = liste->model()->index(0, 0);
    QCOMPARE(nonComptee.data().toString(), Q(workflow::messages::NonComptee("Zo\xc3\xa9 (zoe@exemple.fr)", "3?")));
    liste->setCurrentIndex(nonComptee);
    // The keyboard's way to the row, where a bar of the chart takes a click.
    QTest::keyClick(liste, Qt::Key_Return);

    QTRY_COMPARE(fenetre.Form1.PageControlPrincipal->currentWidget()->objectName(), QStringLiteral("TabSheetTableau"));
    const auto* grille = test::Controle<QTableView>(fenetre.Form1, "StringGridDepouillement");
    const QModelIndexList selection = grille->selectionModel()->selectedRows();
    QCOMPARE(selection.size(), 1);
    // The selected row is found by what it holds: its fourth column has the answer as Zoé wrote
    // it.
    QCOMPARE(grille->model()->index(selection[0].row(), 3).data().toString(), QStringLiteral("3?"));
}

void ResultatsTest::reportIsWrittenWhereTheDialogSays()
{
    FenetreDepouillee fenetre({ReponseDeZoe});
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonExporterRapport")->isEnabled());
    test::DossierTemporaire sortie;
    const QString fichier = test::Texte(sortie / "Résultats.pdf");
    // The dialog proposes the reference's name in the tally folder.
    QCOMPARE(ExporteLeRapport(fenetre, fichier), test::Texte(fenetre.dossier() + "/Toulouse 02.pdf"));
    // A PDF file begins with these bytes, so a file that is empty or of another kind fails.
    QVERIFY(test::LitOctets(fichier.toStdString()).starts_with("%PDF-"));
    QCOMPARE(
        fenetre.Form1.statusBar()->currentMessage(), Q(workflow::messages::RapportEnregistre(fichier.toStdString())));
    QVERIFY(!test::BoiteErreur());

    // Without addresses unless the box is ticked.
    const QString sans = TexteDuPdf(fichier);
    // The checks above need no outside program; only those on the text of the report are skipped.
    if (sans.isEmpty())
        QSKIP("pdftotext absent");
    QVERIFY2(sans.contains(Q(workflow::messages::NonComptee("Zo\xc3\xa9", "3?"))), qPrintable(sans));
    // No at sign anywhere in the text, which covers the addresses of everybody and not Zoé's
    // alone.
    QVERIFY2(!sans.contains(u'@'), qPrintable(sans));
    auto* adresses = test::Controle<QCheckBox>(fenetre.Form1, "CheckAdressesRapport");
    QVERIFY(!adresses->isChecked());
    adresses->click();
    const QString fichierAvec = test::Texte(sortie / "Avec.pdf");
    ExporteLeRapport(fenetre, fichierAvec);
    const QString avec = TexteDuPdf(fichierAvec);
    // The same answer now shows with its address, so the box alone makes the difference.
    QVERIFY2(avec.contains(Q(workflow::messages::NonComptee("Zo\xc3\xa9 (zoe@exemple.fr)", "3?"))), qPrintable(avec));
}

void ResultatsTest::sentQuestionnaireIsPickedAmongTheSentMessages()
{
    // mutt's folders, one of them the sent messages, where the dialog looks
    // first.
    test::DossierTemporaire personnel;
    std::filesystem::create_directories(personnel.chemin() / "Mail");
    std::string mbox;
    // In an mbox file each message follows a "From " line. All of them get the same date there, so
    // the differing dates expected below have to come from the messages' own headers. The
    // iterator's order is unspecified, so the dialog must do the sorting.
    for (const auto& entree : std::filesystem::directory_iterator(test::Fixture("workflow/interroges/envoyes")))
        if (entree.path().extension() == ".eml")
            mbox += "From jeanne@exemple.fr Fri May 10 09:15:00 2024\n" + test::LitOctets(entree.path()) + "\n";
    test::EcritOctets(personnel / "Mail/Sent", mbox);
    // This message bears the reference too, but is a reply, and the last search must not offer it.
    test::EcritOctets(
        personnel / "Mail/reponses", "From zoe@exemple.org Mon Jan  1 00:00:00 2024\n\n-|Toulouse 02|-\n");

    FenetreDepouillee fenetre;
    auto* choisir = test::Controle<QPushButton>(fenetre.Form1, "ButtonChoisirMessage");
    QTRY_VERIFY(choisir->isEnabled());
    const QByteArray ancien = qgetenv("HOME");
    // Changed just before the dialog opens, since its search for mail folders starts from HOME,
    // and put back once it shows.
    qputenv("HOME", QByteArray::fromStdString(personnel.chemin().string()));
    choisir->click();
    auto* choix = fenetre.Form1.findChild<ChoixQuestionnaire*>();
    QVERIFY(choix);
    QTRY_VERIFY(choix->isVisible());
    qputenv("HOME", ancien);
    QTRY_COMPARE(test::Controle<TDirectoryEdit>(*choix, "DirectoryEditEnvoyes")->directory(),
        test::Texte(personnel / "Mail/Sent"));

    // The folder found is searched without a click.
    auto* liste = test::Controle<QTreeWidget>(*choix, "ListeQuestionnaires");
    QTRY_COMPARE(liste->topLevelItemCount(), 3);
    // Uses the program's own reading of dates, so the expected text follows its format without
    // being spelled out here.
    const auto date = [](const char* valeur) { return Q(parsing::LisDateMessage(valeur)->affichee); };
    // The latest first and the undated one last; a single recipient takes the singular.
    const QList<QStringList> attendues{
        {date("Tue, 14 May 2024 10:32:00 +0200"), QStringLiteral("Questionnaire de juin"),
            QStringLiteral("5 destinataires")},
        {date("Fri, 10 May 2024 09:15:00 +0200"), QStringLiteral("Séjour Toulouse 02"),
            QStringLiteral("2 destinataires")},
        {QString::fromUtf8(workflow::messages::SansDate), QStringLiteral("Toulouse 02 pour le secrétariat"),
            QStringLiteral("1 destinataire")},
    };
    for (int ligne = 0; ligne < 3; ++ligne) {
        const QTreeWidgetItem* item = liste->topLevelItem(ligne);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{item->text(0), item->text(1), item->text(2)}), attendues[ligne]);
    }
    // The first row is selected beforehand, so taking the second one below shows that the user's
    // choice is followed.
    QCOMPARE(liste->currentItem(), liste->topLevelItem(0));
    QCOMPARE(
        test::Controle<QLabel>(*choix, "LabelRecherche")->text(), Q(workflow::messages::QuestionnairesTrouves(3, 8)));

    // The one she sent first is taken, its subject with it.
    liste->setCurrentItem(liste->topLevelItem(1));
    choix->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // The message went to two people: Marie, who has answered, and Paul, the one still missing.
    QTRY_COMPARE(fenetre.participation(), Q(workflow::messages::ReponsesSurInterroges(1, 2)));
    QCOMPARE(fenetre.sansReponse().value(0), Q(workflow::messages::SansReponse("paul.martin@exemple.fr")));
    const auto gardee = workflow::InterrogesEnregistres(fenetre.dossier());
    QVERIFY(gardee);
    // The subject is kept along with the addresses, for the reminder to use.
    QCOMPARE(gardee->objet, std::string("S\xc3\xa9jour Toulouse 02"));
    // The first dialog has to be gone, or findChild() could return it in place of the one opened
    // next.
    QTRY_VERIFY(!fenetre.Form1.findChild<ChoixQuestionnaire*>());

    // Nothing like this questionnaire in the folder of replies: it says so.
    choisir->click();
    choix = fenetre.Form1.findChild<ChoixQuestionnaire*>();
    QVERIFY(choix);
    test::Controle<TDirectoryEdit>(*choix, "DirectoryEditEnvoyes")
        ->setDirectory(test::Texte(personnel / "Mail/reponses"));
    test::Controle<QPushButton>(*choix, "ButtonChercherQuestionnaire")->click();
    liste = test::Controle<QTreeWidget>(*choix, "ListeQuestionnaires");
    // Compared without waiting: the outcome of this search is there when click() returns.
    QCOMPARE(liste->topLevelItemCount(), 0);
    QCOMPARE(test::Controle<QLabel>(*choix, "LabelRecherche")->text(),
        Q(workflow::messages::AucunQuestionnaireEnvoye(personnel / "Mail/reponses", "Toulouse 02")));
    QVERIFY(!choix->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());

    // The account instead: nothing is offered, nothing is reached before the
    // form names a server and a user.
    test::Controle<QRadioButton>(*choix, "RadioButtonCompteImap")->click();
    // Changing the source clears the message about the folder searched before.
    QVERIFY(test::Controle<QLabel>(*choix, "LabelRecherche")->text().isEmpty());
    QVERIFY(!test::Controle(*choix, "DirectoryEditEnvoyes")->isVisible());
    test::Controle<QPushButton>(*choix, "ButtonChercherQuestionnaire")->click();
    // With the form still empty, the search stops at the message asking for what is missing.
    QCOMPARE(test::Controle<QLabel>(*choix, "LabelRecherche")->text(), Q(workflow::messages::CompteIncomplet()));
    QCOMPARE(liste->topLevelItemCount(), 0);
    choix->reject();
}

void ResultatsTest::reminderIsSentFromTheProgramToThoseWhoHaveNotAnswered()
{
    FenetreDepouillee fenetre;
    workflow::QuestionnaireRedige questionnaire;
    questionnaire.reference = "Toulouse 02";
    questionnaire.objet = "Excursion à Toulouse";
    questionnaire.questions = {{"14-17 mai", "écrire le nombre de personnes", {}}};
    // The reminder repeats the questionnaire, so one is saved in the tally folder beforehand.
    QCOMPARE(workflow::EnregistreQuestionnaire(fenetre.dossier(), questionnaire), esd::ResultatEcriture::Ecrit);
    auto* envoyer = test::Controle<QPushButton>(fenetre.Form1, "ButtonEnvoyerRappel");
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    // The questionnaire alone is not enough: the button waits for a list with somebody who has not
    // answered.
    QVERIFY(!envoyer->isEnabled());
    fenetre.garde(QStringLiteral("Marie <marie.dupont@exemple.fr>; Zoé Martin <zoe@exemple.fr>"));
    QTRY_VERIFY(envoyer->isEnabled());
    QString plan;
    QString apercu;
    // Armed before the click, which blocks until the dialog closes. The texts are copied out while
    // the dialog exists, then reject() ends it with nothing sent.
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<EnvoiQuestionnaire*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        plan = dialogue->findChild<QLabel*>(QStringLiteral("LabelPlan"))->text();
        apercu = dialogue->findChild<QPlainTextEdit*>(QStringLiteral("MemoApercuEnvoi"))->toPlainText();
        dialogue->reject();
    });
    envoyer->click();
    // Only she who has not answered, by her name, with the reminder's words.
    QCOMPARE(plan, Q(workflow::messages::PlanDEnvoi(1)));
    // "Rappel : " is put before the subject of the saved questionnaire, and the recipient's name
    // comes from the pasted list.
    QVERIFY2(
        apercu.startsWith(QStringLiteral("À : Zoé Martin <zoe@exemple.fr>\nObjet : Rappel : Excursion à Toulouse")),
        qPrintable(apercu));
    QVERIFY(apercu.contains(QStringLiteral("Bonjour Zoé Martin,")));
    // The 20 counts bytes, not characters: a change of the wording must not let the cut fall
    // inside an accented letter.
    QVERIFY(apercu.contains(Q(std::string(workflow::messages::IntroductionRappel).substr(0, 20))));
    // The marks around the reference are repeated, so an answer to the reminder can be tallied
    // like the others.
    QVERIFY(apercu.contains(QStringLiteral("-|Toulouse 02|-")));
}

void ResultatsTest::questionnaireWrittenOnPageTwoIsKeptForItsReference()
{
    test::DonneesUtilisateur donnees;
    test::DossierTemporaire corrigible;
    TForm1 Form1;
    Form1.show();
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(corrigible.chemin().string()));
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetQuestionnaire"));
    auto* enregistrer = test::Controle<QPushButton>(Form1, "ButtonEnregistrerQuestionnaire");
    // Nothing to keep while the reference, the subject and a question lack.
    QVERIFY(!enregistrer->isEnabled());
    test::Controle<QLineEdit>(Form1, "EditReference")->setText(QStringLiteral("Sortie 2027"));
    test::Controle<QLineEdit>(Form1, "EditObjet")->setText(QStringLiteral("Sortie de printemps"));
    auto* questions = test::Controle<QTableWidget>(Form1, "TableQuestions");
    // Column 0 holds the question's wording and column 2 its choices.
    questions->item(0, 0)->setText(QStringLiteral("Nombre de personnes"));
    // Split at the semicolons and stripped of blanks: "0; 1 ;2" gives 0, 1 and 2, which the
    // preview joins with commas.
    questions->item(0, 2)->setText(QStringLiteral("0; 1 ;2"));
    QVERIFY(enregistrer->isEnabled());
    const QString apercu = test::Controle<QPlainTextEdit>(Form1, "MemoApercuQuestionnaire")->toPlainText();
    QVERIFY(apercu.contains(QStringLiteral("-|Sortie 2027|-")));
    QVERIFY(apercu.contains(QStringLiteral("1. Nombre de personnes\nChoix : 0, 1, 2\n-|")));
    enregistrer->click();
    // The questionnaire goes into a folder named after its reference, inside the folder chosen on
    // the first page.
    const auto garde = workflow::QuestionnaireEnregistre(corrigible / "Sortie 2027");
    // Checked before the value is used, as reading an empty optional is undefined.
    QVERIFY(garde);
    QCOMPARE(garde->objet, std::string("Sortie de printemps"));
    QCOMPARE(garde->questions.size(), std::size_t(1));
    QCOMPARE(garde->questions[0].choix, std::vector<std::string>({"0", "1", "2"}));
}

void ResultatsTest::reminderGoesOutThroughTheTestServerOnceConfirmed()
{
    const char* postfix = std::getenv("TALVORIN_POSTFIX");
    if (!postfix)
        QSKIP("no test servers (TALVORIN_POSTFIX)");
    // A sibling folder, not one inside: "/tmp/p" gives "/tmp/p-dovecot".
    const std::filesystem::path dovecot = std::string(postfix) + "-dovecot";
    unsigned smtps = 0;
    unsigned imaps = 0;
    // The port is the first number of the file; if it cannot be read, the variable stays at 0.
    std::ifstream(std::filesystem::path(postfix) / "ports") >> smtps;
    std::ifstream(dovecot / "ports") >> imaps;
    FenetreDepouillee fenetre;
    workflow::QuestionnaireRedige questionnaire;
    questionnaire.reference = "Toulouse 02";
    questionnaire.objet = "Excursion à Toulouse";
    questionnaire.questions = {{"14-17 mai", "", {}}};
    QCOMPARE(workflow::EnregistreQuestionnaire(fenetre.dossier(), questionnaire), esd::ResultatEcriture::Ecrit);
    QTRY_VERIFY(test::Controle<QPushButton>(fenetre.Form1, "ButtonGarderAdresses")->isEnabled());
    // Marie has answered, so the one message to send is for Zoé, whose address the test server
    // delivers.
    fenetre.garde(QStringLiteral("marie.dupont@exemple.fr, Zoé <fenetre-zoe@exemple.test>"));
    auto* envoyer = test::Controle<QPushButton>(fenetre.Form1, "ButtonEnvoyerRappel");
    QTRY_VERIFY(envoyer->isEnabled());
    QString confirmation;
    QString bilan;
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<EnvoiQuestionnaire*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        const auto champ = [&](const char* nom) { return dialogue->findChild<QLineEdit*>(QString::fromLatin1(nom)); };
        champ("EditServeur")->setText(QStringLiteral("localhost"));
        dialogue->findChild<QSpinBox*>(QStringLiteral("SpinBoxPort"))->setValue(static_cast<int>(imaps));
        champ("EditUtilisateur")->setText(QStringLiteral("jeanne"));
        champ("EditMotDePasse")->setText(QStringLiteral("secret-de-test"));
        champ("EditAutorite")->setText(test::Texte((dovecot / "autorite.crt").string()));
        champ("EditExpediteur")->setText(QStringLiteral("Jeanne <jeanne@exemple.test>"));
        dialogue->findChild<QSpinBox*>(QStringLiteral("SpinPortEnvoi"))->setValue(static_cast<int>(smtps));
        // The question names the number of people; yes is clicked, once it
        // shows (the password is looked for first).
        auto* attente = new QTimer(dialogue);
        // `attente` is captured by value, being local to the outer callback, while `confirmation`
        // belongs to the test and outlives both. With the dialog as context, no tick runs once it
        // is destroyed.
        connect(attente, &QTimer::timeout, dialogue, [&, attente] {
            // Until the question shows, the active window is the sending dialog: the cast gives
            // null and the next tick tries again.
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!question)
                return;
            // Stopped before the click, so that no further tick acts on a box that is closing.
            attente->stop();
            confirmation = question->text();
            question->button(QMessageBox::Yes)->click();
        });
        attente->start(20);
        for (auto* bouton : dialogue->findChildren<QPushButton*>()) {
            // text() returns the caption with its ampersand, so the comparison has to include it.
            if (bouton->text() == QStringLiteral("&Envoyer…"))
                bouton->click();
        }
        // Read as soon as the button's click returns, so that click has to run the question and
        // the sending to their end.
        bilan = dialogue->findChild<QPlainTextEdit*>(QStringLiteral("MemoBilan"))->toPlainText();
        dialogue->reject();
    });
    envoyer->click();
    QCOMPARE(confirmation, Q(workflow::messages::Confirmation(1)));
    QVERIFY2(bilan.startsWith(Q(workflow::messages::BilanEnvoye(1, 1))), qPrintable(bilan));
    // Delivered to her alone.
    const std::filesystem::path boite = dovecot / "courrier" / "fenetre-zoe";
    // A Maildir receives its messages in "new", which may not exist before the first delivery. It
    // is tested first, because is_empty() throws on a missing path.
    QTRY_VERIFY(std::filesystem::exists(boite / "new") && !std::filesystem::is_empty(boite / "new"));
    // Comes after the wait for Zoé's message: any earlier, a missing folder could just mean that
    // nothing had been delivered yet.
    QVERIFY(!std::filesystem::exists(dovecot / "courrier" / "marie.dupont"));
}

namespace test {

// Needs the QApplication that main creates first, since the tests build widgets.
int LanceTestsResultats(int argc, char** argv)
{
    ResultatsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "resultats_test.moc"
