// SPDX-License-Identifier: GPL-3.0-or-later
// The window as built from its layout: pages, controls, their settings and
// the texts they show.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>

#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "icone.h"
#include "outils.h"
#include "suiviprogression.h"
#include "rapporterreur.h"
#include "tform1.h"
#include "workflow/erreurs.h"

namespace {

// A caption as shown: the ampersand that marks the letter of the Alt key is not.
QString SansMnemonique(QString texte)
{
    // The pattern takes the ampersand together with the character after it and puts back that
    // character alone, so "&1. Dossiers" becomes "1. Dossiers" and a doubled "&&" becomes a single
    // "&". An ampersand at the very end has nothing after it and stays. The text comes in by
    // value, so the caller's string is left as it was.
    return texte.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

}  // namespace

// Qt Test finds the private slots by their meta-object, so a new test runs once it is declared
// here. A slot ending in _data fills a table, and the slot of the same name then runs once for
// each row. The tests of pages and controls build their own TForm1, while those of
// SuiviProgression make do with a bare QWidget as parent. Q_OBJECT stands in a .cpp, which is why
// the .moc is included at the end.
class FenetreTest : public QObject {
    Q_OBJECT

private slots:
    void windowHasTitleClientSizeAndIcon();
    void pagesHaveTheirNamesAndCaptions();
    void controlsBearTheirNamesAndCaptions_data();
    void controlsBearTheirNamesAndCaptions();
    void memosWrapAndLeaveTabToFocus_data();
    void memosWrapAndLeaveTabToFocus();
    void tabKeyFollowsPageOrder_data();
    void tabKeyFollowsPageOrder();
    void enterInMemoIsLineBreak();
    void gridSelectsWholeRowsAndIsNotEditable();
    void formatListHoldsEveryFormat();
    void formatListShowsItsItemsWhole();
    void mainButtonsHaveTheirOwnAltKeyPerPage();
    void everyControlIsNamedAndEveryLabelHasItsField();
    void pagesShowWholeOnAScreenThatFitsThem();
    void aboutPageAndProgramReportTheBuildVersion();
    void helpTextsHaveTheirLineCounts_data();
    void helpTextsHaveTheirLineCounts();
    void helpTextsKeepExactLines();
    void errorReportShowsTheErrorText();
    void progressCancelStopsTheJob();
    void dialogShowsForAJobThatCountsNothingYet();
    void jobRunsInItsOwnThreadWhileTheWindowPaintsButTakesNoClick();
    void cancelStopsAJobRunningInItsThread();
    void errorOfAJobInItsThreadReachesTheHandler();
};

void FenetreTest::windowHasTitleClientSizeAndIcon()
{
    // Declared ahead of the window here and in the other tests: it is in place when the
    // constructor of TForm1 runs, and it is destroyed after the window. Keep this order when
    // adding a test.
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    QCOMPARE(Form1.objectName(), QStringLiteral("Form1"));
    QCOMPARE(Form1.windowTitle(), QStringLiteral("Talvorin"));
    // The pages keep their client area; the status bar below them adds its height.
    Form1.show();
    // Both sizes leave out the frame of the window manager. The height of the status bar depends
    // on style and font, so it is read from the window instead of being written as a number, and
    // it can be read properly only once the window is shown.
    QCOMPARE(Form1.centralWidget()->size(), QSize(1253, 875));
    QCOMPARE(Form1.size(), QSize(1253, 875 + Form1.statusBar()->height()));
    QCOMPARE(Form1.pos(), QPoint(2, 77));
    // In the coordinates of its parent: the right edge falls at 8 + 1232 = 1240 and the lower edge
    // at 8 + 840 = 848.
    QCOMPARE(Form1.PageControlPrincipal->geometry(), QRect(8, 8, 1232, 840));

    const QList<QSize> tailles = IconeTalvorin().availableSizes();
    // Further sizes in the icon are allowed; a missing one of these six fails, and the message
    // gives its number.
    for (const int taille : {256, 128, 64, 48, 32, 16})
        QVERIFY2(tailles.contains(QSize(taille, taille)), qPrintable(QString::number(taille)));
}

void FenetreTest::pagesHaveTheirNamesAndCaptions()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // This list and the captions below run in parallel by page index, so a page added or moved
    // must change both at the same place. The number in a caption is not always the index plus
    // one: the page at index 7 bears a 9.
    const QStringList noms
        = {"TabSheetDossiers", "TabSheetQuestionnaire", "TabSheetImportation", "TabSheetDepouillement",
            "TabSheetTableau", "TabSheetCorrection", "TabSheetExportation", "TabSheetResultats", "TabSheetAPropos"};
    // Each with its Alt key: its number, or Alt+P.
    const QStringList titres = {"&1. Dossiers", "&2. Questionnaire", "&3. Collecte du courrier", "&4. Dépouillement",
        "&5. Tableau", "&6. Corrections", "&7. Exportation du tableau", "&9. Résultats", "À &propos"};
    // A failed QCOMPARE leaves the test at once, so the loop, which runs over the list of names,
    // never asks the page control for a page that it lacks.
    QCOMPARE(Form1.PageControlPrincipal->count(), noms.size());
    for (int page = 0; page < noms.size(); ++page) {
        QCOMPARE(Form1.PageControlPrincipal->widget(page)->objectName(), noms[page]);
        QCOMPARE(Form1.PageControlPrincipal->tabText(page), titres[page]);
    }
}

// The columns are matched by order and type: the values streamed for a row must come as they are
// declared here, and each QFETCH in the test must use the same name and type. The control's name
// also serves as the tag of the row, so a failure says which control is wrong.
void FenetreTest::controlsBearTheirNamesAndCaptions_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QRect>("position");
    // Object names are plain ASCII and pass as Latin-1, while the caption comes as a QString built
    // from the source text, so accents as in "Dépouiller" survive. An empty caption, written {},
    // means that the test compares no text for that control. The rectangle is x, y, width, height.
    const auto ligne = [](const char* nom, const char* page, const QString& texte, QRect position) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << QString::fromLatin1(page) << texte << position;
    };
    ligne("MemoDossiers", "TabSheetDossiers", {}, {4, 10, 1196, 633});
    // For this and the other labels the test compares the x and y of the rectangle alone; their
    // width and height depend on the font.
    ligne("Label1", "TabSheetDossiers",
        "Dossier \"Réponses\" du logiciel de courriel (utiliser l'icône à droite du champ pour sélectionner un dossier "
        "existant):",
        {4, 659, 601, 16});
    ligne("DirectoryEditReponses", "TabSheetDossiers", {}, {4, 683, 694, 23});
    ligne("Label2", "TabSheetDossiers",
        "Dossier \"Corrigible\" (utiliser l'icône à droite du champ pour sélectionner ou créer un dossier):",
        {4, 722, 489, 16});
    ligne("DirectoryEditCorrigible", "TabSheetDossiers", {}, {4, 746, 1164, 23});
    ligne("ButtonEnregistrerCheminsDossiers", "TabSheetDossiers", "Enregistrer les chemins des dossiers",
        {744, 785, 424, 25});
    // Beside it, the questionnaire written in the program.
    ligne("MemoQuestionnaire", "TabSheetQuestionnaire", {}, {12, 10, 508, 800});
    ligne("MemoTri1", "TabSheetImportation", {}, {12, 42, 606, 664});
    ligne("MemoTri2", "TabSheetImportation", {}, {634, 42, 574, 664});
    ligne("Label4", "TabSheetImportation", "Dossier à collecter", {28, 722, 96, 16});
    ligne("DirectoryEditACollecter", "TabSheetImportation", {}, {28, 746, 665, 23});
    ligne("ButtonCollecterCourrier", "TabSheetImportation", "Collecter le courrier du dossier sélectionné",
        {640, 785, 504, 25});
    ligne("MemoDepouillement", "TabSheetDepouillement", {}, {4, 10, 892, 696});
    ligne("Label3", "TabSheetDepouillement",
        "Dossier à dépouiller (avec l'icône à droite du champ, sélectionner un dossier existant):", {4, 722, 450, 16});
    ligne("DirectoryEditADepouiller", "TabSheetDepouillement", {}, {4, 746, 1076, 23});
    ligne("ButtonDepouiller", "TabSheetDepouillement", "Dépouiller le dossier sélectionné", {584, 785, 496, 25});
    ligne("StringGridDepouillement", "TabSheetTableau", {}, {4, 10, 1196, 759});
    ligne("ButtonVersCorrigible", "TabSheetTableau", "Accéder à la réponse corrigible de la ligne sélectionnée",
        {4, 785, 464, 25});
    ligne("ButtonExporter", "TabSheetTableau", "Exporter le tableau", {744, 785, 451, 25});
    ligne("MemoCorrigible", "TabSheetCorrection", {}, {12, 10, 738, 751});
    ligne("MemoAideCorrections", "TabSheetCorrection", {}, {766, 10, 450, 751});
    ligne("ButtonAbandonnerCorrection", "TabSheetCorrection", "Abandonner la correction et revenir au \"Tableau\"",
        {12, 785, 400, 25});
    ligne("ButtonEnregistrerCorrection", "TabSheetCorrection", "Enregistrer la correction et revenir au \"Tableau\"",
        {744, 785, 400, 25});
    ligne("ComboBoxFormats", "TabSheetExportation", {}, {52, 162, 1100, 23});
    ligne("Label5", "TabSheetExportation",
        "Enregistrer sous (*.csv; *.xml; *.xlsx)  [Pour sélectionner un dossier, utiliser l'icône à droite du champ]",
        {52, 218, 495, 16});
    ligne("FileNameEditTableau", "TabSheetExportation", {}, {52, 242, 1100, 23});
    ligne("ButtonEnregistrerTableau", "TabSheetExportation", "Enregistrer le tableau", {52, 290, 544, 25});
    ligne("MemoAPropos", "TabSheetAPropos", {}, {12, 18, 1204, 762});
}

// One row, one control, in a fresh window. The control's page is brought to the front before the
// window is shown, because a page that is not current has not been given its final layout, and the
// geometry would be read too early.
void FenetreTest::controlsBearTheirNamesAndCaptions()
{
    QFETCH(QString, nom);
    QFETCH(QString, page);
    QFETCH(QString, texte);
    QFETCH(QRect, position);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // Fields, memos and the grid take the room that the shown window gives them.
    Form1.PageControlPrincipal->setCurrentWidget(Form1.findChild<QWidget*>(page));
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    // The search goes through the whole window and not just the page, so names must be unique in
    // it. The check that follows keeps a missing control from being used as a null pointer; the
    // next comparison then proves that it sits on the expected page.
    auto* controle = Form1.findChild<QWidget*>(nom);
    QVERIFY(controle);
    // Straight on the page's surface, which scrolls on a small screen.
    QCOMPARE(controle->parentWidget(), Form1.findChild<QWidget*>(page)->findChild<QScrollArea*>()->widget());
    // Labels and the format list show their whole text.
    if (qobject_cast<QComboBox*>(controle))
        QVERIFY(controle->width() >= controle->sizeHint().width());
    // A label is held to its corner and to being wide enough for its text. Any other control, the
    // format list included, must have exactly the rectangle of its row.
    if (qobject_cast<QLabel*>(controle)) {
        QCOMPARE(controle->pos(), position.topLeft());
        QVERIFY(controle->width() >= controle->sizeHint().width());
    } else {
        QCOMPARE(controle->geometry(), position);
    }
    // Labels and buttons both have a "text" property, so one line serves for either. The Alt
    // letter is dropped before the comparison and may therefore change without touching the table.
    if (!texte.isEmpty())
        QCOMPARE(SansMnemonique(controle->property("text").toString()), texte);
}

// The column lectureSeule says whether the memo is read-only, and ascenseur whether its vertical
// scroll bar is there at all times or not at all. The two are independent: MemoAideCorrections is
// read-only without a bar, MemoDossiers can be edited and has one.
void FenetreTest::memosWrapAndLeaveTabToFocus_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("lectureSeule");
    QTest::addColumn<bool>("ascenseur");
    QTest::newRow("MemoDossiers") << "MemoDossiers" << false << true;
    QTest::newRow("MemoQuestionnaire") << "MemoQuestionnaire" << true << true;
    QTest::newRow("MemoTri1") << "MemoTri1" << false << false;
    QTest::newRow("MemoTri2") << "MemoTri2" << false << false;
    QTest::newRow("MemoDepouillement") << "MemoDepouillement" << true << true;
    QTest::newRow("MemoCorrigible") << "MemoCorrigible" << false << true;
    QTest::newRow("MemoAideCorrections") << "MemoAideCorrections" << true << false;
    QTest::newRow("MemoAPropos") << "MemoAPropos" << false << false;
}

void FenetreTest::memosWrapAndLeaveTabToFocus()
{
    QFETCH(QString, nom);
    QFETCH(bool, lectureSeule);
    QFETCH(bool, ascenseur);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    auto* memo = Form1.findChild<QPlainTextEdit*>(nom);
    QVERIFY(memo);
    QCOMPARE(memo->isReadOnly(), lectureSeule);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(memo->tabChangesFocus());
    // Both outcomes are fixed policies. The default, a bar that appears when needed, would fail in
    // either case, since its coming and going changes the width at which lines wrap.
    QCOMPARE(memo->verticalScrollBarPolicy(), ascenseur ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A help text is read with the mouse; Tab passes it by.
    QCOMPARE(bool(memo->focusPolicy() & Qt::TabFocus), !lectureSeule);
    // Asked of every memo, the read-only ones too: without click focus, their text could not be
    // selected with the mouse and copied with the keyboard.
    QVERIFY(memo->focusPolicy() & Qt::ClickFocus);
}

// Each row lists the stops of one page from the control that starts with the focus. A field with a
// browse button is named once and counts for two stops: the five names of page 1 give seven,
// namely memo, field, button, list, field, button and the save button.
void FenetreTest::tabKeyFollowsPageOrder_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("ordre");
    QTest::newRow("1. Dossiers") << "TabSheetDossiers"
                                 << QStringList{"MemoDossiers", "DirectoryEditReponses", "ComboBoxReponsesTrouves",
                                        "DirectoryEditCorrigible", "ButtonEnregistrerCheminsDossiers"};
    QTest::newRow("3. Collecte du courrier") << "TabSheetImportation"
                                             << QStringList{"DirectoryEditACollecter", "ComboBoxDossiersTrouves",
                                                    "ButtonCollecterCourrier", "MemoTri1", "MemoTri2"};
    QTest::newRow("4. Dépouillement") << "TabSheetDepouillement"
                                      << QStringList{
                                             "MemoDepouillement", "DirectoryEditADepouiller", "ButtonDepouiller"};
    QTest::newRow("5. Tableau") << "TabSheetTableau"
                                << QStringList{"StringGridDepouillement", "ButtonVersCorrigible", "ButtonExporter"};
    QTest::newRow("6. Corrections") << "TabSheetCorrection"
                                    << QStringList{"ButtonEnregistrerCorrection", "MemoCorrigible",
                                           "ButtonAbandonnerCorrection"};
    QTest::newRow("7. Exportation du tableau")
        << "TabSheetExportation" << QStringList{"FileNameEditTableau", "ComboBoxFormats", "ButtonEnregistrerTableau"};
}

// Walks through the page with real key presses and compares the focused widget after each one, so
// the first stop out of place ends the test.
void FenetreTest::tabKeyFollowsPageOrder()
{
    QFETCH(QString, page);
    QFETCH(QStringList, ordre);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.PageControlPrincipal->setCurrentWidget(Form1.findChild<QWidget*>(page));
    Form1.show();
    // Keyboard focus exists only in the active window. Without this and the wait below,
    // QApplication::focusWidget() could be null and the key presses would have no target.
    QApplication::setActiveWindow(&Form1);
    QVERIFY(QTest::qWaitForWindowActive(&Form1));

    // A field with a browse button takes the focus in its text, then in its
    // button.
    const auto controles = [&](const QString& nom) {
        QWidget* widget = Form1.findChild<QWidget*>(nom);
        // Qt hands the focus of a widget with a proxy on to that proxy, so focusWidget() never
        // reports the compound field itself. What must be expected is the proxy, followed by the
        // button. Each name in a row must exist in the window, as the pointer is used straight
        // away.
        if (!widget->focusProxy())
            return QWidgetList{widget};
        return QWidgetList{widget->focusProxy(), widget->findChild<QWidget*>(QStringLiteral("boutonParcourir"))};
    };
    QWidgetList attendus;
    for (const QString& nom : ordre)
        attendus += controles(nom);
    // The first control is focused directly and not by Tab. That is why page 4 can start at
    // MemoDepouillement, a read-only memo that Tab passes by.
    attendus.first()->setFocus();
    // The key goes to whatever holds the focus at that moment, as it would from a keyboard, and
    // not to the control that ought to hold it. The expected list is walked from its second entry,
    // the first being the starting point.
    for (QWidget* suivant : attendus.mid(1)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), suivant);
    }
}

// Return has to stay in the memo: it must neither press a button of the page nor move the focus
// on.
void FenetreTest::enterInMemoIsLineBreak()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetDossiers"));
    Form1.show();
    QApplication::setActiveWindow(&Form1);
    QVERIFY(QTest::qWaitForWindowActive(&Form1));
    test::Controle<QPlainTextEdit>(Form1, "MemoDossiers")->setFocus();
    // The memo already holds its help text, so the number of blocks is taken beforehand and one
    // more is expected. Return starts a new block, whereas Shift+Return would break the line
    // within the same one and leave the count alone.
    const int lignes = test::Controle<QPlainTextEdit>(Form1, "MemoDossiers")->blockCount();
    QTest::keyClick(test::Controle<QPlainTextEdit>(Form1, "MemoDossiers"), Qt::Key_Return);
    QCOMPARE(test::Controle<QPlainTextEdit>(Form1, "MemoDossiers")->blockCount(), lignes + 1);
    QCOMPARE(QApplication::focusWidget(), test::Controle<QPlainTextEdit>(Form1, "MemoDossiers"));
}

void FenetreTest::gridSelectsWholeRowsAndIsNotEditable()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    QTableView* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectRows);
    // Several rows may be selected, but only as one unbroken run.
    QCOMPARE(grille->selectionMode(), QAbstractItemView::ContiguousSelection);
    QCOMPARE(grille->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grille->horizontalHeader()->defaultSectionSize(), 128);
    QCOMPARE(grille->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    // With Tab navigation on, the key would go from cell to cell and be caught in the grid. The
    // tab order of page 5, from the grid to ButtonVersCorrigible, depends on its being off.
    QVERIFY(!grille->tabKeyNavigation());
    // Until the first tally: the header row alone, with three empty cells.
    QCOMPARE(grille->model()->columnCount(), 3);
    // The header is not a row of the model, so row 0 is the first answer and an empty table has no
    // rows at all.
    QCOMPARE(grille->model()->rowCount(), 0);
    QCOMPARE(grille->model()->headerData(0, Qt::Horizontal).toString(), QString());
}

void FenetreTest::formatListHoldsEveryFormat()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    QComboBox* formats = test::Controle<QComboBox>(Form1, "ComboBoxFormats");
    // A choice, not a field to type into.
    QVERIFY(!formats->isEditable());
    // The order counts as much as the texts: the export tests choose an entry by setting the index
    // that workflow::IndexFormat returns. An entry moved in the list has to move there too.
    QCOMPARE(formats->count(), 6);
    QCOMPARE(formats->currentIndex(), 0);
    QCOMPARE(formats->itemText(0),
        QStringLiteral(
            "Format=\"CSV\", séparateur=\"point-virgule\", codage=\"Windows\" (pour Excel version française)"));
    QCOMPARE(formats->itemText(1),
        QStringLiteral("Format=\"CSV\", séparateur=\"virgule\", codage=\"Windows\" (pour Excel version US)"));
    QCOMPARE(formats->itemText(2), QStringLiteral("Format=\"XML\", codage=\"UTF-8\""));
    QCOMPARE(formats->itemText(3), QStringLiteral("Format=\"XML\", codage=\"Windows\""));
    QCOMPARE(formats->itemText(4), QStringLiteral("Format=\"XLSX\" (Excel, LibreOffice Calc)"));
    QCOMPARE(formats->itemText(5),
        QStringLiteral("Format=\"CSV UTF-8\", séparateur=\"point-virgule\", codage=\"UTF-8\" (tous les caractères, "
                       "pour Excel et LibreOffice Calc)"));
    QCOMPARE(formats->currentText(), formats->itemText(0));
    // The pattern of the chosen format comes first, here *.csv for the entry at index 0. When XLSX
    // is chosen the filter starts with *.xlsx instead, as the export tests check.
    QCOMPARE(
        test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->filter(), QStringLiteral("*.csv;;*.xml;;*.xlsx"));
}

void FenetreTest::formatListShowsItsItemsWhole()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetExportation"));
    Form1.show();
    QApplication::setActiveWindow(&Form1);
    QVERIFY(QTest::qWaitForWindowActive(&Form1));
    QComboBox* formats = test::Controle<QComboBox>(Form1, "ComboBoxFormats");

    // The tooltip holds the whole text, whether the item is the first,
    // another one, or reached with Tab.
    QCOMPARE(formats->toolTip(), formats->itemText(0));
    // Going to another entry and back shows that the tooltip follows every change; the first
    // comparison alone would also pass with a text set once at the start.
    formats->setCurrentIndex(1);
    QCOMPARE(formats->toolTip(), formats->itemText(1));
    formats->setCurrentIndex(0);
    QCOMPARE(formats->toolTip(), formats->itemText(0));
    // Two Tab presses lead from the name field to the format list, since the browse button lies
    // between them. Should that order change, the intermediate comparison tells where the focus
    // went instead.
    test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("boutonParcourir"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), formats);

    // The open list is wide enough for each item's whole text.
    formats->showPopup();
    // The view lives in a pop-up window of its own, so it is this window whose exposure is
    // awaited. Before that, the width of the viewport would not be the one the user sees.
    QAbstractItemView* liste = formats->view();
    QVERIFY(QTest::qWaitForWindowExposed(liste->window()));
    for (int item = 0; item < formats->count(); ++item) {
        // Strictly narrower, since a text exactly as wide as the viewport would have no room for
        // the margins of its entry.
        QVERIFY2(liste->fontMetrics().horizontalAdvance(formats->itemText(item)) < liste->viewport()->width(),
            qPrintable(formats->itemText(item)));
    }
    // The pop-up is closed here so that it is not still open when the window is destroyed.
    formats->hidePopup();
}

void FenetreTest::mainButtonsHaveTheirOwnAltKeyPerPage()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    for (int page = 0; page < Form1.PageControlPrincipal->count(); ++page) {
        // A new set for every page: two pages may use the same letter, because the shortcut of a
        // button that is not visible does not fire. The Alt keys of the page tabs are not in the
        // set.
        QSet<QKeySequence> touches;
        const auto boutons = Form1.PageControlPrincipal->widget(page)->findChildren<QPushButton*>();
        for (const QPushButton* bouton : boutons) {
            // The key is read from the caption: "A&bandonner" would give Alt+B, and a caption
            // without an ampersand gives an empty sequence, which the next check refuses.
            const QKeySequence touche = QKeySequence::mnemonic(bouton->text());
            QVERIFY2(!touche.isEmpty(), qPrintable(bouton->objectName()));
            QVERIFY2(!touches.contains(touche), qPrintable(bouton->objectName()));
            touches.insert(touche);
        }
    }
}

void FenetreTest::everyControlIsNamedAndEveryLabelHasItsField()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // The buddy is what a label's Alt key would focus and what tells assistive tools which field
    // the label describes. It must be the compound field as a whole, not the text field inside it.
    const std::pair<QLabel*, QWidget*> etiquettes[] = {
        {test::Controle<QLabel>(Form1, "Label1"), test::Controle<TDirectoryEdit>(Form1, "DirectoryEditReponses")},
        {test::Controle<QLabel>(Form1, "Label2"), test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")},
        {test::Controle<QLabel>(Form1, "Label3"), test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")},
        {test::Controle<QLabel>(Form1, "Label4"), test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")},
        {test::Controle<QLabel>(Form1, "Label5"), test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")}};
    for (const auto& [etiquette, champ] : etiquettes)
        QCOMPARE(etiquette->buddy(), champ);

    // What the Tab key reaches on the pages, and the browse buttons.
    const auto controles = Form1.PageControlPrincipal->findChildren<QWidget*>();
    int nommes = 0;
    for (QWidget* controle : controles) {
        const bool parcourir = controle->objectName() == QStringLiteral("boutonParcourir");
        // The terms leave out what is not a stop of its own: a compound field whose proxy is
        // listed itself, widgets in another window such as a list's pop-up, the inner parts of a
        // combo box, and the tab bars. Pages not in front are searched as well, since the search
        // does not ask for visibility.
        const bool atteint = controle->focusPolicy() & Qt::TabFocus && !controle->focusProxy()
            && controle->window() == &Form1 && !qobject_cast<QComboBox*>(controle->parentWidget())
            && !qobject_cast<QTabBar*>(controle);
        if (!parcourir && !atteint)
            continue;
        // Qt keeps and deletes these interfaces itself, so the pointer must not be deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(controle);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(controle->objectName()));
        ++nommes;
    }
    // Without a lower bound the test would pass if the filter above let nothing through and no
    // name had been looked at.
    QVERIFY(nommes > 25);
}

void FenetreTest::pagesShowWholeOnAScreenThatFitsThem()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    for (int page = 0; page < Form1.PageControlPrincipal->count(); ++page) {
        Form1.PageControlPrincipal->setCurrentIndex(page);
        // Changing the page only queues its layout. The events have to run before the scroll bars
        // and the surface have the state that the user would see.
        QApplication::processEvents();
        const auto* defilement = Form1.PageControlPrincipal->widget(page)->findChild<QScrollArea*>();
        QVERIFY(defilement);
        QVERIFY(!defilement->horizontalScrollBar()->isVisible());
        QVERIFY(!defilement->verticalScrollBar()->isVisible());
        // That is 8 pixels less in width and 28 less in height than the 1232 by 840 of the page
        // control. The surface may be larger, but not smaller.
        QVERIFY(defilement->widget()->width() >= 1224 && defilement->widget()->height() >= 812);
    }
}

void FenetreTest::aboutPageAndProgramReportTheBuildVersion()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // The version macro is a string literal joined to its neighbours by the compiler. The comma
    // after it closes the number: without it, a label saying 1.20 would also match a version 1.2.
    QVERIFY(test::Controle<QLabel>(Form1, "LabelVersion")
                ->text()
                .startsWith(QStringLiteral("Talvorin " TALVORIN_VERSION ",")));
    QVERIFY(
        test::Controle<QWidget>(Form1, "TabSheetAPropos")->isAncestorOf(test::Controle<QLabel>(Form1, "LabelVersion")));

    QProcess programme;
    programme.start(QStringLiteral(TALVORIN_APP), {QStringLiteral("--version")});
    // False both when the program cannot be started and when it is still running after a minute,
    // so the exit code and the output are read only from a run that has ended.
    QVERIFY(programme.waitForFinished(60000));
    QCOMPARE(programme.exitCode(), 0);
    // Compared as bytes and in full: the name in lower case, one line feed, and nothing more on
    // standard output.
    QCOMPARE(programme.readAllStandardOutput(), QByteArray("talvorin " TALVORIN_VERSION "\n"));
}

void FenetreTest::helpTextsHaveTheirLineCounts_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("lignes");
    QTest::newRow("MemoDossiers") << "MemoDossiers" << 24;
    QTest::newRow("MemoQuestionnaire") << "MemoQuestionnaire" << 64;
    QTest::newRow("MemoTri1") << "MemoTri1" << 42;
    QTest::newRow("MemoTri2") << "MemoTri2" << 17;
    QTest::newRow("MemoDepouillement") << "MemoDepouillement" << 8;
    QTest::newRow("MemoAideCorrections") << "MemoAideCorrections" << 45;
    QTest::newRow("MemoAPropos") << "MemoAPropos" << 3;
}

void FenetreTest::helpTextsHaveTheirLineCounts()
{
    QFETCH(QString, nom);
    QFETCH(int, lignes);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    auto* memo = Form1.findChild<QPlainTextEdit*>(nom);
    // Counted in two ways that must agree. Blocks are the lines of the text, not those that
    // wrapping makes on the screen, so neither the font nor the width of the memo changes the
    // figure.
    QCOMPARE(test::LignesMemo(memo).size(), lignes);
    QCOMPARE(memo->blockCount(), lignes);
}

void FenetreTest::helpTextsKeepExactLines()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    const QStringList dossiers = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDossiers"));
    QCOMPARE(dossiers[0], QStringLiteral("DOSSIER \"Réponses\" du logiciel de courriel."));
    // The messages of the page follow their heading and its empty lines.
    QCOMPARE(dossiers[15], QStringLiteral("MESSAGES ÉVENTUELS"));
    QCOMPARE(dossiers.mid(16), QStringList(8, QString()));

    const QStringList depouillement = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement"));
    // The space at the end belongs to the text and is compared with the rest.
    QCOMPARE(depouillement[4], QStringLiteral("Pour l'exemple de l'onglet 2, "));
    QCOMPARE(depouillement[5], QStringLiteral("            ~/Corrigible/Toulouse 02"));
    // The heading is the eighth and last line, index 7. Reports are appended after it, and the
    // collection tests count on that place.
    QCOMPARE(depouillement.last(), QStringLiteral("MESSAGES ÉVENTUELS"));

    // The model questionnaire keeps the layout organisers copy.
    const QStringList questionnaire = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoQuestionnaire"));
    // Checked ahead of the fixed indexes below, which reach up to 42: in a shorter text they would
    // lie outside the list.
    QCOMPARE(questionnaire.size(), 64);
    QCOMPARE(questionnaire[7], QStringLiteral("             ------ QUESTIONNAIRE ------"));
    QCOMPARE(questionnaire[8], QStringLiteral("Notre référence  -|Toulouse 02|-  (ne pas modifier)"));
    QCOMPARE(questionnaire[13],
        QStringLiteral("14-17 mai :               -|                |- (écrire le nombre de personnes entre les deux "
                       "barres verticales);"));
    QCOMPARE(questionnaire[20], QString(91, u' ') + QStringLiteral("|- (écrire entre les deux barres verticales)"));
    QCOMPARE(questionnaire[42],
        QStringLiteral("L'exemple donné comporte 5 champs. Le nombre maximal de champs est de 128."));

    // Help for this system: no path or program of another one.
    for (const char* memo : {"MemoDossiers", "MemoQuestionnaire", "MemoTri1", "MemoTri2", "MemoDepouillement",
             "MemoAideCorrections", "MemoAPropos"}) {
        // Searched in the raw text and not line by line. The literal with two backslashes stands
        // for a single one, and the name of the memo is the failure message.
        const QString texte = test::Controle<QPlainTextEdit>(Form1, memo)->toPlainText();
        QVERIFY2(!texte.contains(QStringLiteral("C:\\")) && !texte.contains(QStringLiteral("Windows")), memo);
    }
    const QStringList tri2 = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoTri2"));
    QVERIFY(tri2[1].contains(QStringLiteral("(IMAP)")));

    const QStringList apropos = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoAPropos"));
    QVERIFY(apropos[0].startsWith(QStringLiteral("À propos de l'application Talvorin")));
    QCOMPARE(apropos[1], QString());
    QCOMPARE(apropos[2], QStringLiteral("Version 2009-11-12-A"));
}

void FenetreTest::errorReportShowsTheErrorText()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // The call returns although the box is still open, otherwise the lines below could not look at
    // it. RapporteErreurs thus takes the exception in and does not wait for the user's answer.
    RapporteErreurs(
        &Form1, [] { throw workflow::ErreurFichier("Impossible d'ouvrir le fichier « /nulle/part.txt »."); });
    QMessageBox* boite = test::BoiteErreur();
    QVERIFY(boite);
    QCOMPARE(boite->text(), QStringLiteral("Impossible d'ouvrir le fichier « /nulle/part.txt »."));
    // Closing is checked too: a box left open would be found by the next test that looks for an
    // error.
    test::FermeBoitesErreur();
    QVERIFY(!test::BoiteErreur());
}

void FenetreTest::progressCancelStopsTheJob()
{
    QWidget fenetre;
    SuiviProgression suivi(&fenetre, QStringLiteral("Dépouillement…"));
    // Called here by hand on the interface thread, without execute(), so that each answer can be
    // checked alone. True tells the job to go on and false tells it to stop.
    const workflow::Progression progression = suivi.fonction();
    QVERIFY(progression(1, 3));
    auto* dialogue = fenetre.findChild<QProgressDialog*>();
    QVERIFY(dialogue);
    QCOMPARE(dialogue->windowModality(), Qt::WindowModal);
    QCOMPARE(dialogue->maximum(), 3);
    QCOMPARE(dialogue->value(), 1);
    // Cancelling interrupts nothing by itself. The job learns of it from the next call, which
    // returns false, so a job has to call the function regularly and heed its answer.
    dialogue->cancel();
    QVERIFY(!progression(2, 3));
}

// A connection to a slow server: nothing to count for seconds.
void FenetreTest::dialogShowsForAJobThatCountsNothingYet()
{
    QWidget fenetre;
    fenetre.show();
    SuiviProgression suivi(&fenetre, QStringLiteral("Connexion au serveur…"));
    // Written by the timer on the interface thread and read by the job on its own, hence atomic.
    std::atomic<bool> montre = false;
    QTimer guet;
    connect(&guet, &QTimer::timeout, [&] {
        const auto* dialogue = fenetre.findChild<QProgressDialog*>();
        // Once true it stays true, so a dialog that was seen and then closed still counts as
        // shown.
        montre = montre || (dialogue && dialogue->isVisible());
    });
    guet.start(20);
    // Half a second as for any job; Qt alone would wait four.
    suivi.execute([&](const workflow::Progression&) {
        // The limit lies between the two delays: a dialog that comes after half a second is seen
        // well within these two seconds, one that comes after four is not. The job never calls its
        // progress function, so nothing but time can bring the dialog up.
        const QDeadlineTimer limite(2000);
        while (!montre && !limite.hasExpired())
            QThread::msleep(5);
    });
    QVERIFY(montre);
    auto* dialogue = fenetre.findChild<QProgressDialog*>();
    // The label keeps the ellipsis that the title and the accessible name go without.
    QCOMPARE(dialogue->labelText(), QStringLiteral("Connexion au serveur…"));
    // Titled and named after its job, for the window list and screen readers.
    QCOMPARE(dialogue->windowTitle(), QStringLiteral("Connexion au serveur"));
    QCOMPARE(QAccessible::queryAccessibleInterface(dialogue)->text(QAccessible::Name),
        QStringLiteral("Connexion au serveur"));
}

void FenetreTest::jobRunsInItsOwnThreadWhileTheWindowPaintsButTakesNoClick()
{
    QWidget fenetre;
    auto* bouton = new QPushButton(QStringLiteral("Dépouiller"), &fenetre);
    int clics = 0;
    connect(bouton, &QPushButton::clicked, [&] { ++clics; });
    std::atomic<bool> evenementTraite = false;
    // Queued now, but it can run only when events are handled again, which happens inside
    // execute(). The click is therefore made while the job is at work.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(bouton, Qt::LeftButton);
        // Set after the click, so that the job cannot end before the click has been tried.
        evenementTraite = true;
    });
    SuiviProgression suivi(&fenetre, QStringLiteral("Dépouillement…"));
    QThread* fil = nullptr;
    suivi.execute([&](const workflow::Progression&) {
        // A plain pointer is enough, unlike the flag above: the test reads it only after execute()
        // has returned, when the job is over.
        fil = QThread::currentThread();
        // On the interface thread, this would wait for nothing until the limit.
        const QDeadlineTimer limite(10000);
        while (!evenementTraite && !limite.hasExpired())
            QThread::msleep(1);
    });
    QVERIFY(fil != QThread::currentThread());
    QVERIFY(evenementTraite);
    // The flag proves that the click was tried, and the zero that it did not get through. Without
    // the flag, a click never made would pass as well.
    QCOMPARE(clics, 0);
}

void FenetreTest::cancelStopsAJobRunningInItsThread()
{
    QWidget fenetre;
    SuiviProgression suivi(&fenetre, QStringLiteral("Collecte du courrier…"));
    // The user clicks "Annuler" as soon as the dialog shows.
    QTimer annulation;
    // The timer fires every 20 ms on the interface thread. It does nothing until the dialog is
    // visible, so it does not depend on how long that takes.
    connect(&annulation, &QTimer::timeout, [&] {
        auto* dialogue = fenetre.findChild<QProgressDialog*>();
        if (dialogue && dialogue->isVisible())
            dialogue->findChild<QPushButton*>()->click();
    });
    annulation.start(20);
    // At a millisecond or more for each step, the whole job would last at least ten seconds, far
    // longer than the dialog needs to appear and be cancelled.
    constexpr std::size_t Total = 10000;
    std::size_t faits = 0;
    suivi.execute([&](const workflow::Progression& progression) {
        // The count is raised before it is reported. When the function answers false the loop ends
        // with the count where it stood, whereas a job that is never stopped ends with exactly
        // Total and fails the check below.
        while (faits < Total && progression(++faits, Total))
            QThread::msleep(1);
    });
    QVERIFY(faits < Total);
}

void FenetreTest::errorOfAJobInItsThreadReachesTheHandler()
{
    QWidget fenetre;
    SuiviProgression suivi(&fenetre, QStringLiteral("Dépouillement…"));
    // An exception that left the thread's own function would end the program, so it has to be
    // carried over and thrown again to the caller of execute(). The type is what is checked here,
    // not the message.
    QVERIFY_THROWS_EXCEPTION(workflow::ErreurFichier, suivi.execute([](const workflow::Progression&) {
        throw workflow::ErreurFichier("Impossible d'ouvrir le fichier « /nulle/part.txt ».");
    }));
}

// Widgets need a QApplication, so one must exist before this is called. The result is 0 when all
// tests pass, which suits an exit code.
int test::LanceTestsFenetre(int argc, char** argv)
{
    FenetreTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "fenetre_test.moc"
