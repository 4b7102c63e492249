// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen smaller than the window, the window opens within the screen's
// free area, each page's main action and its fields show at once, and every
// control of every page can be scrolled into view.
#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "outils.h"
#include "tdirectoryedit.h"
#include "tform1.h"
#include "workflow/messages_resultats.h"

// Measures the real geometry of the main window on whatever screen the application was started
// with. Each test builds its own user data and form, brings the form to the state under test,
// waits until the window is exposed and only then reads positions, since a layout is not settled
// before that. MontreEntier judges a single control and Defile a whole page; the tests combine the
// two to tell a page that fits from one that merely scrolls. The functions ending in _data feed
// rows to the test of the same name. The application font is the one shared setting a test
// changes, and it is put back on the way out.
class EcranTest : public QObject {
    Q_OBJECT

private slots:
    void windowOpensWithinTheScreen();
    void everyTabShowsAtALargeFont();
    void mainActionAndItsFieldsShowWithoutScrolling_data();
    void mainActionAndItsFieldsShowWithoutScrolling();
    void everyButtonAndFieldScrollsIntoView();
    void sourceButtonsStayInPlaceWhenTheSourceChanges();
    void accountFormMessagesLeaveTheCollectButtonInView();
    void resultsShowWholeWithTheirChart_data();
    void resultsShowWholeWithTheirChart();
};

namespace {

// Whether `controle` shows whole, on the screen.
bool MontreEntier(const QWidget* controle)
{
    // Converted to global coordinates, the ones availableGeometry uses.
    const QRect surEcran(controle->mapToGlobal(QPoint(0, 0)), controle->size());
    // The visible region accounts for clipping by the parents: a field of 200x24 cut by its scroll
    // area to 200x10 has a bounding rectangle of 200x10 and fails. It does not account for the
    // edge of the screen, hence the separate test against the free area.
    return controle->isVisible() && controle->visibleRegion().boundingRect() == controle->rect()
        && controle->screen()->availableGeometry().contains(surEcran);
}

// Whether the page shows a scroll bar of its own.
bool Defile(const QWidget* page)
{
    // The page must contain a QScrollArea, as the result is used without a check. Memos and the
    // grid are not of that class, so their own scroll bars do not count here.
    const auto* defilement = page->findChild<QScrollArea*>();
    return defilement->verticalScrollBar()->isVisible() || defilement->horizontalScrollBar()->isVisible();
}

}  // namespace

void EcranTest::windowOpensWithinTheScreen()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    const QRect ecran = Form1.screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, so the decorated window has to fit and not
    // just its contents.
    QVERIFY2(ecran.contains(Form1.frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(Form1.frameGeometry().x())
                       .arg(Form1.frameGeometry().y())
                       .arg(Form1.frameGeometry().width())
                       .arg(Form1.frameGeometry().height())));
}

// A desktop at 144 dots per inch writes half as large again: every page's
// tab stays in sight, none behind scroll arrows.
void EcranTest::everyTabShowsAtALargeFont()
{
    // The other tests keep the usual size, whatever stops this one.
    struct Police {
        // Read when `police` is built, hence before the font changes. A failing QVERIFY returns
        // from the function at once, so only a destructor is sure to put the font back. Form1 is
        // declared later and is therefore destroyed first.
        const QFont avant = QApplication::font();
        ~Police() { QApplication::setFont(avant); }
    } police;
    QFont grande = police.avant;
    // 144 / 96 = 1.5, so a 9 point font becomes 13.5. The font must be sized in points, as
    // pointSizeF gives -1 for one sized in pixels.
    grande.setPointSizeF(police.avant.pointSizeF() * 1.5);
    // Set before the form is built, so that its sizes are worked out with the large font from the
    // start.
    QApplication::setFont(grande);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    const QTabBar* onglets = Form1.PageControlPrincipal->tabBar();
    // A tab scrolled out of sight has a rectangle partly or wholly outside the bar's own. The
    // tooltip names the tab in the failure message.
    for (int onglet = 0; onglet < onglets->count(); ++onglet)
        QVERIFY2(onglets->rect().contains(onglets->tabRect(onglet)), qPrintable(onglets->tabToolTip(onglet)));
}

// Each row names a page, the controls that must show whole on it and, if needed, a button to click
// first. These are object names, so renaming a control in the form means changing it here too.
void EcranTest::mainActionAndItsFieldsShowWithoutScrolling_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("controles");
    // A choice of the page clicked first, or none.
    QTest::addColumn<QString>("choix");
    QTest::newRow("1. Dossiers") << "TabSheetDossiers"
                                 << QStringList{"DirectoryEditReponses", "DirectoryEditCorrigible",
                                        "ButtonEnregistrerCheminsDossiers"}
                                 << QString();
    QTest::newRow("3. Collecte du courrier")
        << "TabSheetImportation" << QStringList{"DirectoryEditACollecter", "ButtonCollecterCourrier"} << QString();
    // The account form in place of the folder field.
    QTest::newRow("3. Collecte du courrier, compte IMAP")
        << "TabSheetImportation"
        << QStringList{"EditServeur", "EditAutorite", "ButtonParcourirAutorite", "EditMotDePasse",
               "ButtonListerDossiers", "ComboBoxDossier", "ButtonCollecterCourrier"}
        << "RadioButtonCompteImap";
    QTest::newRow("4. Dépouillement") << "TabSheetDepouillement"
                                      << QStringList{"DirectoryEditADepouiller", "ButtonDepouiller"} << QString();
    QTest::newRow("5. Tableau") << "TabSheetTableau"
                                << QStringList{"StringGridDepouillement", "ButtonVersCorrigible", "ButtonExporter"}
                                << QString();
    QTest::newRow("6. Corrections") << "TabSheetCorrection"
                                    << QStringList{"MemoCorrigible", "ButtonEnregistrerCorrection",
                                           "ButtonAbandonnerCorrection"}
                                    << QString();
    QTest::newRow("7. Exportation du tableau")
        << "TabSheetExportation" << QStringList{"ComboBoxFormats", "FileNameEditTableau", "ButtonEnregistrerTableau"}
        << QString();
}

void EcranTest::mainActionAndItsFieldsShowWithoutScrolling()
{
    QFETCH(QString, page);
    QFETCH(QStringList, controles);
    QFETCH(QString, choix);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // The page and the choice are set before the window is shown, so it opens directly in the
    // state to be measured.
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, qPrintable(page)));
    if (!choix.isEmpty())
        test::Controle<QAbstractButton>(Form1, qPrintable(choix))->click();
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    // The page itself does not scroll: a memo or the grid scrolls alone.
    QVERIFY(!Defile(test::Controle(Form1, qPrintable(page))));
    for (const QString& nom : controles)
        QVERIFY2(MontreEntier(test::Controle<QWidget>(Form1, qPrintable(nom))), qPrintable(nom));
}

void EcranTest::everyButtonAndFieldScrollsIntoView()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    const QRect ecran = Form1.screen()->availableGeometry();
    for (int index = 0; index < Form1.PageControlPrincipal->count(); ++index) {
        QWidget* page = Form1.PageControlPrincipal->widget(index);
        Form1.PageControlPrincipal->setCurrentWidget(page);
        auto* defilement = page->findChild<QScrollArea*>();
        QVERIFY(defilement);
        // Only direct children are visited: the inner parts of a compound control, such as the
        // line edit within a spin box, are not controls of the page. Those the form has hidden,
        // such as the fields of a source not chosen, are passed over below.
        const QList<QWidget*> controles = defilement->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* controle : controles) {
            // Buttons and one-line fields must show whole; a memo or the grid
            // may be taller than the screen, and scrolls by itself.
            if (controle->isHidden() || controle->height() > 30)
                continue;
            // With margins of 0 the area scrolls just far enough to show the control, without
            // asking for extra room around it. Events are then processed so that the move has
            // taken effect before anything is measured.
            defilement->ensureWidgetVisible(controle, 0, 0);
            QApplication::processEvents();
            const QString nom = page->objectName() + u'/' + controle->objectName();
            // Checked in two steps: the first compares with the control's own rectangle, to catch
            // clipping by the scroll area, and the second makes sure that the part shown lies on
            // the screen.
            QCOMPARE(controle->visibleRegion().boundingRect(), controle->rect());
            const QRect surEcran(controle->mapToGlobal(QPoint(0, 0)), controle->size());
            QVERIFY2(ecran.contains(surEcran), qPrintable(nom));
        }
    }
}

void EcranTest::sourceButtonsStayInPlaceWhenTheSourceChanges()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetImportation"));
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    auto* disque = test::Controle<QAbstractButton>(Form1, "RadioButtonDossierDisque");
    auto* compte = test::Controle<QAbstractButton>(Form1, "RadioButtonCompteImap");
    // The choice just clicked, and the button below the form, stay put.
    const auto places = [&] {
        // A click may leave a layout request pending; reading positions before it is handled would
        // give the old places and let a shift go unnoticed.
        QApplication::processEvents();
        // Positions are relative to the window, so a move of the window itself would not count as
        // a shift.
        return QList<QPoint>{disque->mapTo(&Form1, QPoint(0, 0)), compte->mapTo(&Form1, QPoint(0, 0)),
            test::Controle(Form1, "ButtonCollecterCourrier")->mapTo(&Form1, QPoint(0, 0))};
    };
    // Taken before any click, with the source the form starts on. Both clicks are compared with
    // this one reading, so the way back is covered as well as the way there.
    const QList<QPoint> avecLeDisque = places();
    compte->click();
    QCOMPARE(places(), avecLeDisque);
    disque->click();
    QCOMPARE(places(), avecLeDisque);
}

void EcranTest::accountFormMessagesLeaveTheCollectButtonInView()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetImportation"));
    test::Controle<QAbstractButton>(Form1, "RadioButtonCompteImap")->click();
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    // The server and user are filled in and the password left empty, so that the password is what
    // the listing lacks.
    test::Controle<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("imap.exemple.fr"));
    test::Controle<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne"));
    // Without a keyring or a password, the form says so under the password
    // and under the folder.
    test::Controle<QAbstractButton>(Form1, "ButtonListerDossiers")->click();
    test::FermeBoitesErreur();
    QApplication::processEvents();
    QVERIFY(test::Controle(Form1, "LabelTrousseau")->isVisible());
    QVERIFY(!test::Controle<QLabel>(Form1, "LabelDossiers")->text().isEmpty());
    // Measured only after both messages are known to be there: the room they take must come from
    // the page's layout, without a scroll bar appearing or the collect button being pushed out.
    QVERIFY(!Defile(test::Controle(Form1, "TabSheetImportation")));
    for (const char* nom : {"LabelTrousseau", "LabelDossiers", "ButtonCollecterCourrier"})
        QVERIFY2(MontreEntier(test::Controle(Form1, nom)), nom);
}

// Twelve answers make the tallest chart and 200 people the longest list, so the rows set each
// against a short and a long counterpart. With nobody asked, the test leaves the list of addresses
// empty.
void EcranTest::resultsShowWholeWithTheirChart_data()
{
    QTest::addColumn<int>("differentes");
    QTest::addColumn<int>("interroges");
    // Numbers with a remark: the chart, and below it the answers to check.
    QTest::addColumn<bool>("aVerifier");
    QTest::newRow("12 answers, nobody asked") << 12 << 0 << false;
    QTest::newRow("12 answers, 200 asked") << 12 << 200 << false;
    QTest::newRow("12 answers to check, 20 asked") << 12 << 20 << true;
    QTest::newRow("6 answers, 20 asked") << 6 << 20 << false;
    QTest::newRow("3 answers, 200 asked") << 3 << 200 << false;
}

// A question of up to twelve distinct answers, shown with a list of people
// asked of any length: the page does not scroll, and the chart keeps its
// answers whole.
void EcranTest::resultsShowWholeWithTheirChart()
{
    QFETCH(int, differentes);
    QFETCH(int, interroges);
    QFETCH(bool, aVerifier);
    test::DonneesUtilisateur donnees;
    test::DossierTemporaire reference;
    QStringList adresses;
    for (int personne = 0; personne < interroges; ++personne)
        adresses.append(QStringLiteral("choriste.%1@exemple.fr").arg(personne));
    // The %1 here is filled with the answer's number before the text goes into the message. "%1 (à
    // confirmer)" then gives a number followed by a remark, such as "3 (à confirmer)".
    const QString reponse = aVerifier ? QStringLiteral("%1 (à confirmer)") : QStringLiteral("Ville numéro %1");
    // Two people give each answer: with 12 answers there are 24 messages, and people 0 and 12 both
    // give number 0. The first arg fills both %1 of the message with the person's number, which
    // leaves %2 for the answer.
    for (int personne = 0; personne < 2 * differentes; ++personne)
        test::EcritOctets(reference / QStringLiteral("%1.txt").arg(personne).toStdString(),
            QStringLiteral("From: Choriste %1 (choriste.%1@exemple.fr)\r\n\r\n"
                           "Questionnaire -|Toulouse 02|-\r\nRéponse : -|%2|-\r\n")
                .arg(personne)
                .arg(reponse.arg(personne % differentes))
                .toStdString());
    TForm1 Form1;
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(reference.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetResultats"));
    auto* garder = test::Controle<QPushButton>(Form1, "ButtonGarderAdresses");
    // Runs the event loop until the button is enabled or the time allowed runs out, as the
    // addresses can only be kept from then on.
    QTRY_VERIFY(garder->isEnabled());
    if (interroges > 0) {
        test::Controle<QPlainTextEdit>(Form1, "MemoAdresses")->setPlainText(adresses.join(u'\n'));
        garder->click();
        // The senders and the people asked are numbered alike from 0, so the smaller of the two
        // counts is how many of those asked have answered. With 12 answers it is 24 of 200 or 20
        // of 20; with 6 answers, 12 of 20; with 3 answers, 6 of 200.
        QTRY_COMPARE(test::Controle<QLabel>(Form1, "LabelParticipation")->text(),
            test::Texte(workflow::messages::ReponsesSurInterroges(
                static_cast<std::size_t>(std::min(interroges, 2 * differentes)),
                static_cast<std::size_t>(interroges))));
    }
    // Lets the layout settle after the list and the chart were filled, before anything is
    // measured.
    QApplication::processEvents();

    QVERIFY(!Defile(test::Controle(Form1, "TabSheetResultats")));
    for (const char* nom : {"ButtonGarderAdresses", "ButtonChoisirListe", "ButtonChoisirMessage",
             "ButtonCopierAdresses", "ButtonEcrireRappel", "ButtonExporterRapport", "MemoAdresses", "ListeSansReponse"})
        QVERIFY2(MontreEntier(test::Controle(Form1, nom)), nom);
    // Every answer of the chart reads whole beside its bar.
    const auto* vue = test::Controle<QChartView>(Form1, "ChartViewValeurs");
    // The chart is painted on the view's viewport, so that is the part to measure.
    QVERIFY(MontreEntier(vue->viewport()));
    // The answers are the categories of the first vertical axis, which must exist and be of this
    // type, as the result is used without a check.
    const auto* axe = qobject_cast<QBarCategoryAxis*>(vue->chart()->axes(Qt::Vertical).value(0));
    // One category per distinct answer, not per message: 24 messages still give 12.
    QCOMPARE(axe->count(), differentes);
    QVERIFY(!axe->labelsTruncated());
    const auto* reponses = test::Controle<QListView>(Form1, "ListeReponses");
    QCOMPARE(reponses->isVisible(), aVerifier);
    // The list is measured only when it is expected: MontreEntier is false for a hidden control,
    // which is the right state in the other rows.
    QVERIFY(!aVerifier || MontreEntier(reponses));
}

// To be called once the application exists on its screen, as ecran_main.cpp does. Returns 0 when
// no test failed; main turns any other value into an exit code of 1.
int test::LanceTestsEcran(int argc, char** argv)
{
    EcranTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "ecran_test.moc"
