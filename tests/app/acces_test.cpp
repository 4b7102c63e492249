// SPDX-License-Identifier: GPL-3.0-or-later
// The window by keyboard alone and as a screen reader reads it; where the
// user was, taken back at the next start; the folders of her mail program
// reached from page 1.
#include <QAccessible>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "outils.h"
#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "tform1.h"
#include "trousseau/trousseau.h"
#include "workflow/messages_resultats.h"
#include "workflow/messages_serveur.h"

// Drives the main form with simulated keys and clicks, then reads back what a user would perceive:
// the current page, the widget that has the focus, the accessible texts and the labels. Tests that
// build a TForm1 create test::DonneesUtilisateur before it, so that it outlives the form. What
// must survive a restart is checked with two forms, the first destroyed before the second is
// built. The keyring tests skip themselves in a session that does not suit them. LanceTestsAcces
// hands the class to QtTest, which calls the private slots in turn.
class AccesTest : public QObject {
    Q_OBJECT

private slots:
    void altKeysBringTheTabsAndFocusGoesWhereTheNextKeyBelongs();
    void chartIsATabStopWhoseBarsArrowKeysWalkAndNameWithTheirCounts();
    void lastSessionComesBackAndOpensOnThePageThatFollows();
    void sessionWhoseFolderIsGoneOpensWithoutATable();
    void failedAccountCollectionIsReadBesideTheForm();
    void keyringMissingIsToldAtStart();
    void keptPasswordIsToldAtStartAndCanBeForgotten();
    void keyringStartedLaterIsFoundWhenTheUserActs();
    void pageOneOffersTheMailFoldersFoundOnThisComputer();
    // QtTest pairs this slot with the next one by the _data suffix: the two names must change
    // together, or the test loses its rows.
    void folderBrowserShowsHiddenFoldersForAPathThroughOne_data();
    void folderBrowserShowsHiddenFoldersForAPathThroughOne();
};

namespace {

// Pages are compared by object name rather than by pointer, so that a failed comparison prints
// which page was current.
QString NomDuCourant(const TForm1& Form1)
{
    return Form1.PageControlPrincipal->currentWidget()->objectName();
}

// With no focus at all the name is empty, so a comparison fails and shows it instead of reading
// through a null pointer. When the line edit inside FileNameEditTableau has the focus, the result
// is "FileNameEditTableau", the name the tests know.
QString NomDuFocus()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    // A folder or file field takes the focus in its line edit.
    if (qobject_cast<const QLineEdit*>(focus) && focus->parentWidget()
        && (qobject_cast<const TDirectoryEdit*>(focus->parentWidget())
            || qobject_cast<const TFileNameEdit*>(focus->parentWidget())))
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

// QApplication::focusWidget() is null until a window of the application is active, and the
// keyboard tests send their keys to that widget. The return type has to stay void, because QVERIFY
// leaves the function with a bare return.
void Montre(TForm1& Form1)
{
    Form1.show();
    Form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form1));
}

// Tallies the answers of the command-line tests, as a click would.
void DepouilleLesReponses(TForm1& Form1)
{
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(test::Fixture("cli/reponses")));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
}

}  // namespace

void AccesTest::altKeysBringTheTabsAndFocusGoesWhereTheNextKeyBelongs()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Montre(Form1);
    // Neighbouring entries name different pages, so from the second one on a key has to change the
    // page to pass. Alt+4 comes last because the steps after the loop start from that page.
    const std::pair<Qt::Key, const char*> onglets[] = {{Qt::Key_3, "TabSheetImportation"},
        {Qt::Key_1, "TabSheetDossiers"}, {Qt::Key_7, "TabSheetExportation"}, {Qt::Key_9, "TabSheetResultats"},
        {Qt::Key_P, "TabSheetAPropos"}, {Qt::Key_2, "TabSheetQuestionnaire"}, {Qt::Key_4, "TabSheetDepouillement"}};
    for (const auto& [touche, page] : onglets) {
        // The focus is asked for again at each pass: changing the page moves it, and a real key
        // goes to whichever widget holds it at that moment.
        QTest::keyClick(QApplication::focusWidget(), touche, Qt::AltModifier);
        // Compared at once, since a tab's key acts within the key event; the buttons further down
        // act later and need QTRY_COMPARE.
        QCOMPARE(NomDuCourant(Form1), QString::fromLatin1(page));
    }

    // Page 4: Alt+D tallies; the table takes the keys, Enter opens its row,
    // whose text the next keys edit.
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(test::Fixture("cli/reponses")));
    // A button's Alt key clicks it once it has shown itself pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetTableau"));
    QCOMPARE(NomDuFocus(), QStringLiteral("StringGridDepouillement"));
    // Alt+A serves both ways: here it goes from the table to the answer, and further down from the
    // answer back to the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetCorrection"));
    QCOMPARE(NomDuFocus(), QStringLiteral("MemoCorrigible"));
    auto* memo = test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible");
    // Kept for two uses: to measure what the typed key adds, and to put the memo back as it was
    // before the test ends.
    const QString texte = memo->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    // Only the length is compared: one more character proves that the key reached the memo,
    // wherever its cursor stood.
    QCOMPARE(memo->toPlainText().size(), texte.size() + 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetTableau"));
    QCOMPARE(NomDuFocus(), QStringLiteral("StringGridDepouillement"));
    // Page 7 with no file named yet: the file's name comes first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetExportation"));
    QCOMPARE(NomDuFocus(), QStringLiteral("FileNameEditTableau"));
    // Its format list has a label, and a key, of its own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(NomDuFocus(), QStringLiteral("ComboBoxFormats"));
    // The buddy is what lets a label's Alt key move the focus to another widget, and what ties the
    // label to the list for a screen reader.
    QCOMPARE(test::Controle<QLabel>(Form1, "LabelFormat")->buddy(), test::Controle(Form1, "ComboBoxFormats"));
    // Leaving the edited answer unsaved would ask when the window closes.
    memo->setPlainText(texte);
    test::Repondra(QStringLiteral("Ne pas enregistrer"));
}

// Expected texts are built from the chart's own bars and axis, not written out by hand, so the
// test follows the fixture if its answers change.
void AccesTest::chartIsATabStopWhoseBarsArrowKeysWalkAndNameWithTheirCounts()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Montre(Form1);
    DepouilleLesReponses(Form1);
    auto* questions = test::Controle<QListWidget>(Form1, "ListeQuestions");
    // The list of questions may be filled after the click has returned, hence the wait.
    QTRY_VERIFY(questions->count() > 0);
    // isVisible() is false for a widget on a page that is not current, so this page must come up
    // before the search for a question with a chart.
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetResultats"));
    auto* vue = test::Controle<QChartView>(Form1, "ChartViewValeurs");
    // Not all questions need have a chart: they are selected one by one until the chart shows, and
    // the check after the loop fails if none does.
    int question = 0;
    for (; question < questions->count(); ++question) {
        questions->setCurrentRow(question);
        if (vue->isVisible())
            break;
    }
    QVERIFY(vue->isVisible());
    const QBarSet* barres = qobject_cast<QHorizontalBarSeries*>(vue->chart()->series().value(0))->barSets()[0];
    const auto* axe = qobject_cast<QBarCategoryAxis*>(vue->chart()->axes(Qt::Vertical).value(0));
    // With a single bar, the Down key tested below would have nowhere to go.
    QVERIFY(barres->count() >= 2);
    // Label and count are matched by index, the axis and the bar set being in the same order: a
    // bar labelled "Oui" with a count of 3 gives "Oui : 3".
    const auto figure
        = [&](int barre) { return axe->at(barre) + QStringLiteral(" : ") + QString::number(barres->at(barre)); };

    // Every answer and its count can be heard, the most frequent first.
    QStringList figures;
    // A horizontal bar chart draws index 0 at the bottom, so reading from the top means counting
    // down: three bars are read as 2, 1, 0.
    for (int barre = barres->count() - 1; barre >= 0; --barre)
        figures.append(figure(barre));
    // Qt keeps ownership of this interface, so it is not deleted here. It answers from the
    // widget's present state, which is why the same pointer is asked again after each key.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(vue);
    QCOMPARE(accessible->text(QAccessible::Description), figures.join(QStringLiteral(" ; ")));

    // After the list of questions, Tab reaches the chart, on its top bar.
    questions->setFocus();
    QTest::keyClick(questions, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), vue);
    const int enHaut = barres->count() - 1;
    // The description holds the whole list, while the name holds only the bar reached, so that a
    // screen reader hears one figure a key.
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Graphique des réponses : ") + figure(enHaut));
    QCOMPARE(barres->selectedBars(), QList<int>{enHaut});
    QTest::keyClick(vue, Qt::Key_Down);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Graphique des réponses : ") + figure(enHaut - 1));
    QCOMPARE(barres->selectedBars(), QList<int>{enHaut - 1});
    // The first Up undoes the Down, the second finds the top already reached and must stay there
    // rather than wrap round. With three bars the selection goes 2, 1, 2, 2.
    QTest::keyClick(vue, Qt::Key_Up);
    QTest::keyClick(vue, Qt::Key_Up);
    QCOMPARE(barres->selectedBars(), QList<int>{enHaut});

    // Enter does what a click on the bar does: its rows, on the table's page.
    QTest::keyClick(vue, Qt::Key_Return);
    QCOMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetTableau"));
    const auto* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    // A bar set stores its values as floating point, hence the cast: a bar of 3 must select
    // exactly 3 rows.
    QCOMPARE(grille->selectionModel()->selectedRows().size(), static_cast<qsizetype>(barres->at(enHaut)));
    QCOMPARE(QApplication::focusWidget(), grille);
}

void AccesTest::lastSessionComesBackAndOpensOnThePageThatFollows()
{
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire exportation;
    const QString fichier = test::Texte(exportation / "résultats.xml");
    // The list of the people asked is kept in the folder tallied.
    const test::DossierTemporaire reponses;
    // Keeping the addresses writes into this folder, so a copy is used and the fixture stays as it
    // is. Without the recursive option, copy takes the files directly in the folder and leaves its
    // subfolders.
    std::filesystem::copy(test::Fixture("cli/reponses"), reponses.chemin());
    const QString reference = test::Texte(reponses.chemin().string());
    // Declared outside the block so that the second form's table can be compared with the first
    // one's.
    qsizetype lignes = 0;
    {
        TForm1 Form1;
        // The preferences saved: the start after it is not a first one.
        test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(reference);
        test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
        lignes = test::Controle<QTableView>(Form1, "StringGridDepouillement")->model()->rowCount();
        QVERIFY(lignes > 0);
        auto* garder = test::Controle<QPushButton>(Form1, "ButtonGarderAdresses");
        QTRY_VERIFY(garder->isEnabled());
        // Two people are asked, and the fixture has an answer from one of them: these are the 1
        // and the 2 expected on page 9 at the end.
        test::Controle<QPlainTextEdit>(Form1, "MemoAdresses")
            ->setPlainText(QStringLiteral("alice@exemple.fr\nzoe@exemple.fr"));
        garder->click();
        test::Controle<QComboBox>(Form1, "ComboBoxFormats")->setCurrentIndex(2);
        test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(fichier);
        // Last, an answer opened: the next start shows its row in the table.
        test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
        QCOMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetCorrection"));
        // close() returns true only when the form accepts to close, so a question that held it
        // open would fail here.
        QVERIFY(Form1.close());
    }
    // Built but not shown: the page and the fields must be right as soon as the constructor
    // returns, whereas the table and what follows from it are waited for.
    TForm1 Form1;
    QCOMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetTableau"));
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->directory(), reference);
    QCOMPARE(test::Controle<QComboBox>(Form1, "ComboBoxFormats")->currentIndex(), 2);
    QCOMPARE(test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->fileName(), fichier);
    // The table is tallied again from the folder, and page 9 sums it up
    // with its list of the people asked.
    QTRY_COMPARE(test::Controle<QTableView>(Form1, "StringGridDepouillement")->model()->rowCount(), lignes);
    QTRY_VERIFY(test::Controle<QListWidget>(Form1, "ListeQuestions")->count() > 0);
    QTRY_COMPARE(test::Controle<QLabel>(Form1, "LabelParticipation")->text(),
        test::Texte(workflow::messages::ReponsesSurInterroges(1, 2)));
}

void AccesTest::sessionWhoseFolderIsGoneOpensWithoutATable()
{
    test::DonneesUtilisateur donnees;
    // Held by pointer so that the folder can be deleted between the two forms; `reference` is a
    // copy of its path and remains usable afterwards.
    auto dossier = std::make_unique<test::DossierTemporaire>();
    std::filesystem::copy(test::Fixture("cli/reponses"), dossier->chemin());
    const QString reference = test::Texte(dossier->chemin().string());
    {
        TForm1 Form1;
        test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(reference);
        test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
        QVERIFY(test::Controle<QTableView>(Form1, "StringGridDepouillement")->model()->rowCount() > 0);
        QVERIFY(Form1.close());
    }
    dossier.reset();
    TForm1 Form1;
    // A fixed wait, because nothing is expected to happen: QTRY_COMPARE with 0 would succeed at
    // once, before a tally put off to the event loop had had its turn.
    QTest::qWait(50);
    QCOMPARE(test::Controle<QTableView>(Form1, "StringGridDepouillement")->model()->rowCount(), 0);
    QVERIFY(!test::BoiteErreur());
    // The field says what the user had typed, as she left it.
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->directory(), reference);
}

// The closed port of the loopback refuses the connection: the reason comes
// first to the keyboard and the screen reader, beside the form to mend.
void AccesTest::failedAccountCollectionIsReadBesideTheForm()
{
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire corrigible;
    TForm1 Form1;
    Montre(Form1);
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(corrigible.chemin().string()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
    test::Controle<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    test::Controle<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("127.0.0.1"));
    // Nothing may listen on port 1 of the machine running the test. A refusal on the loopback
    // comes at once and needs no network.
    test::Controle<QSpinBox>(Form1, "SpinBoxPort")->setValue(1);
    test::Controle<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne"));
    test::Controle<QLineEdit>(Form1, "EditMotDePasse")->setText(QStringLiteral("s3cret"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    auto* pourquoi = test::Controle<QLabel>(Form1, "LabelEtatCompte");
    // The attempt may end after the key event, so the text is waited for; the checks that follow
    // all depend on it.
    QTRY_VERIFY(!pourquoi->text().isEmpty());
    QCOMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetImportation"));
    QVERIFY2(pourquoi->text().contains(QStringLiteral("ne répond pas")), qPrintable(pourquoi->text()));
    // The label itself must take the focus, since that is what makes a screen reader speak; the
    // next check makes sure that what it speaks is the whole reason.
    QCOMPARE(QApplication::focusWidget(), pourquoi);
    QCOMPARE(QAccessible::queryAccessibleInterface(pourquoi)->text(QAccessible::Name), pourquoi->text());
    // The disk chosen instead: the account's reason no longer shows.
    test::Controle<QRadioButton>(Form1, "RadioButtonDossierDisque")->click();
    QVERIFY(!pourquoi->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
}

// Run where no keyring can be reached.
void AccesTest::keyringMissingIsToldAtStart()
{
    // Skipped, not failed: this test and the next set opposite conditions, so that the same
    // program can run in sessions with and without a keyring.
    if (trousseau::Disponible())
        QSKIP("a keyring is reachable");
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    auto* trousseau = test::Controle<QLabel>(Form1, "LabelTrousseauCompte");
    // Before anything was typed or listed.
    QCOMPARE(trousseau->text(), test::Texte(workflow::messages::TrousseauIndisponible()));
    // isHidden() looks at the button's own state, so it has a meaning even though the form is not
    // on screen.
    QVERIFY(test::Controle(Form1, "ButtonOublierMotDePasse")->isHidden());
    test::Controle<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    // isVisibleTo() tells whether the label would show if its page did. The form is never shown in
    // this test, so isVisible() would be false in both cases.
    QVERIFY(trousseau->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
    test::Controle<QRadioButton>(Form1, "RadioButtonDossierDisque")->click();
    QVERIFY(!trousseau->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
}

// Run in a session of its own with an unlocked keyring.
void AccesTest::keptPasswordIsToldAtStartAndCanBeForgotten()
{
    if (!trousseau::Disponible())
        QSKIP("no keyring");
    test::DonneesUtilisateur donnees;
    // User, server and port, written as user@server:port. The account file below must give the
    // same three values, or the form would look for another key.
    const std::string cle = "jeanne@imap.exemple.fr:993";
    QCOMPARE(trousseau::EnregistreMotDePasse(cle, "s3cret"), trousseau::Etat::Fait);
    std::string fichierCompte;
    {
        // This form serves only to learn where the application keeps its data. It is gone before
        // the account file is written, and the form under test is built after that, so that it
        // finds the file at its start.
        TForm1 Form1;
        fichierCompte = Form1.dossierAppData() + "Compte de messagerie.txt";
    }
    test::EcritOctets(fichierCompte,
        "talvorin compte 1\nsource=imap\nserveur=imap.exemple.fr\nport=993\nsecurite=ssl\nutilisateur=jeanne\n"
        "dossier=INBOX\nmemoriser=oui\n");
    TForm1 Form1;
    // This variable bears the name of the namespace, yet trousseau:: still works below: before
    // "::" the language looks only for namespaces and types.
    auto* trousseau = test::Controle<QLabel>(Form1, "LabelTrousseauCompte");
    auto* oublier = test::Controle<QPushButton>(Form1, "ButtonOublierMotDePasse");
    QCOMPARE(trousseau->text(), test::Texte(workflow::messages::MotDePasseDansLeTrousseau(cle)));
    QVERIFY(trousseau->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
    QVERIFY(oublier->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
    oublier->click();
    // The keyring itself is asked, not just the labels, which could change without the password
    // being removed.
    QVERIFY(!trousseau::MotDePasseEnregistre(cle));
    QVERIFY(!oublier->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
    QVERIFY(!trousseau->isVisibleTo(test::Controle(Form1, "TabSheetImportation")));
}

// Run by avec-trousseau-plus-tard.sh, on a session bus with no keyring
// until the test starts one: the window finds it when the user acts, without
// a restart.
void AccesTest::keyringStartedLaterIsFoundWhenTheUserActs()
{
    // The variable holds a command for the shell, run further down by std::system.
    const char* demarre = std::getenv("TALVORIN_DEMARRE_TROUSSEAU");
    if (!demarre)
        QSKIP("no keyring to start (TALVORIN_DEMARRE_TROUSSEAU)");
    // If a keyring were already there, the notices expected first would not appear and its later
    // arrival would prove nothing.
    QVERIFY(!trousseau::Disponible());
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // Shown this time, with the import page current, because the checks below use isVisible().
    Form1.show();
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetImportation"));
    // Two notices on the same keyring, each brought up to date by its own action: the page's when
    // the source is chosen, the form's when the folders are asked for.
    auto* page = test::Controle<QLabel>(Form1, "LabelTrousseauCompte");
    auto* formulaire = test::Controle<QLabel>(Form1, "LabelTrousseau");
    auto* memoriser = test::Controle<QCheckBox>(Form1, "CheckBoxMemoriser");
    auto* lister = test::Controle<QPushButton>(Form1, "ButtonListerDossiers");
    QCOMPARE(page->text(), test::Texte(workflow::messages::TrousseauIndisponible()));
    test::Controle<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    test::Controle<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("127.0.0.1"));
    test::Controle<QSpinBox>(Form1, "SpinBoxPort")->setValue(1);
    test::Controle<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne"));
    test::Controle<QLineEdit>(Form1, "EditMotDePasse")->setText(QStringLiteral("s3cret"));
    lister->click();
    QVERIFY(formulaire->isVisible());
    QVERIFY(!memoriser->isEnabled());

    // std::system waits for the command to end, so the command must leave the keyring running in
    // the background.
    QCOMPARE(std::system(demarre), 0);
    // The daemon takes its name on the bus a little after it returns.
    QTRY_VERIFY(trousseau::Disponible());
    // The source chosen again: the page's notice goes.
    test::Controle<QRadioButton>(Form1, "RadioButtonDossierDisque")->click();
    // A click on a radio button already checked toggles nothing; going through the disk first
    // makes the account a new choice.
    test::Controle<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    QVERIFY(!page->isVisible());
    QVERIFY(page->text().isEmpty());
    // The folders asked for again: the form's notice goes, the box comes back.
    lister->click();
    QVERIFY(!formulaire->isVisible());
    QVERIFY(memoriser->isEnabled());
}

void AccesTest::pageOneOffersTheMailFoldersFoundOnThisComputer()
{
    test::DossierTemporaire personnel;
    // "Réponses" is a file here, not a folder: Thunderbird keeps a local mail folder as one mbox
    // file, so only its parent directories are created. The accent also takes the path through the
    // conversions to and from QString.
    const std::filesystem::path reponses
        = personnel.chemin() / ".thunderbird/profil.default/Mail/Local Folders/Réponses";
    std::filesystem::create_directories(reponses.parent_path());
    test::EcritOctets(reponses.string(), "From zoe@exemple.org Mon Jan  1 00:00:00 2024\n\n-|Toulouse 02|-\n");
    // IsRelative=1 makes Path relative to the folder of profiles.ini, so "profil.default" leads to
    // .thunderbird/profil.default, where the mailbox was written.
    test::EcritOctets(
        personnel / ".thunderbird/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=profil.default\n");
    // HOME belongs to the whole process: it is changed before the form is built, since the search
    // for mail folders starts from it.
    const QByteArray ancien = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(personnel.chemin().string()));
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    // Put back before the first check, because a failed check leaves the function at once and the
    // following tests would keep the temporary home.
    qputenv("HOME", ancien);
    QCOMPARE(NomDuCourant(Form1), QStringLiteral("TabSheetDossiers"));
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));

    auto* trouves = test::Controle<QComboBox>(Form1, "ComboBoxReponsesTrouves");
    QTRY_VERIFY(trouves->count() >= 2);
    const int index = trouves->findData(test::Texte(reponses.string()));
    // findData gives -1 for a path not in the list, and entry 0 is not one of the folders found;
    // "above 0" rules out both.
    QVERIFY2(index > 0, qPrintable(trouves->itemText(1)));
    trouves->setFocus();
    // One Down for each entry, starting from entry 0: a folder at index 2 takes two keys. The
    // choice is made by keyboard, as the user would make it.
    for (int i = 0; i < index; ++i)
        QTest::keyClick(trouves, Qt::Key_Down);
    QCOMPARE(
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditReponses")->directory(), test::Texte(reponses.string()));
}

void AccesTest::folderBrowserShowsHiddenFoldersForAPathThroughOne_data()
{
    // The subfolder is relative to the temporary home, the second column says whether it is typed
    // with "~/" in front, and the third whether the browser must show hidden folders.
    QTest::addColumn<QString>("sousDossier");
    QTest::addColumn<bool>("depuisLaMaison");
    QTest::addColumn<bool>("caches");
    QTest::newRow("hidden folder typed") << ".thunderbird" << false << true;
    QTest::newRow("inside a hidden folder") << ".thunderbird/profil.default" << false << true;
    QTest::newRow("from the home folder, as a shell writes it") << ".thunderbird" << true << true;
    QTest::newRow("plain folder") << "Courrier" << false << false;
}

void AccesTest::folderBrowserShowsHiddenFoldersForAPathThroughOne()
{
    QFETCH(QString, sousDossier);
    QFETCH(bool, depuisLaMaison);
    QFETCH(bool, caches);
    const test::DossierTemporaire personnel;
    // The absolute path is what the browser must open in, even when the field holds
    // "~/.thunderbird".
    const QString dossier = test::Texte(personnel / sousDossier.toStdString());
    std::filesystem::create_directories(dossier.toStdString());
    const QByteArray ancien = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(personnel.chemin().string()));
    TDirectoryEdit champ;
    champ.setDirectory(depuisLaMaison ? QStringLiteral("~/") + sousDossier : dossier);
    champ.show();
    // Empty until a dialog has been seen, which keeps "no browser opened" apart from "hidden
    // folders not shown".
    std::optional<bool> montres;
    QString ouvert;
    // Set before the click because the click does not return while the dialog is open: the timer
    // fires inside the dialog's own event loop, reads its state and closes it.
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        montres = dialogue->filter().testFlag(QDir::Hidden);
        ouvert = dialogue->directory().absolutePath();
        dialogue->reject();
    });
    champ.boutonParcourir()->click();
    // Restored before the checks, so that a failure does not leave the temporary home to the tests
    // that follow.
    qputenv("HOME", ancien);
    QVERIFY(montres.has_value());
    QCOMPARE(*montres, caches);
    // The browser opens in the folder typed.
    QCOMPARE(ouvert, QDir(dossier).absolutePath());
}

namespace test {

// Needs a QApplication already created by the caller, since the tests build widgets. The arguments
// go to QtTest, so its usual options work, and the result is 0 when no test failed.
int LanceTestsAcces(int argc, char** argv)
{
    AccesTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "acces_test.moc"
