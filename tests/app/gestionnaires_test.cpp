// SPDX-License-Identifier: GPL-3.0-or-later
// Each button reaches its job with the right folders and texts, and brings
// the page of its result to the front.
#include <QComboBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <utility>
#include <vector>

#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "outils.h"
#include "tform1.h"
#include "workflow/formats_export.h"
#include "workflow/messages_correction.h"

namespace {

// An answer as it lies on disk: two header lines, an empty line, the fields, and a closing line
// break, with CRLF throughout. Fields stand between -| and |-, and the first one is the reference
// in the samples here. The closing break is why the editor shows an empty last line.
std::string Reponse(const std::string& expediteur, const std::string& champs)
{
    return "From: " + expediteur + "\r\nSubject: Excursion\r\n\r\n" + champs + "\r\n";
}

// A reference folder of two answers, tallied in `Form1`.
struct Depouillement {
    // The folder is a member and is therefore ready before this body runs. The files are written
    // first, then the folder is entered and the button clicked; the tally is done when click()
    // returns, as the tests read the grid straight after. Alice has two fields and Bob three, the
    // reference included, so the two rows differ in width. Keep the object in a named variable:
    // opening and saving an answer go back to its files.
    explicit Depouillement(TForm1& Form1)
    {
        test::EcritOctets(
            dossier / "alice@exemple.org.txt", Reponse("alice@exemple.org", "Réf -|Toulouse 02|- mai -|2|-"));
        test::EcritOctets(
            dossier / "bob@exemple.org.txt", Reponse("bob@exemple.org", "Réf -|Toulouse 02|- mai -|1|- juin -|0|-"));
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
            ->setDirectory(test::Texte(dossier.chemin().string()));
        test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    }
    test::DossierTemporaire dossier;
};

// Reads the model that the view shows, so after a click on a header the row number means the place
// on the screen and not the order of the tally. Row 0 is the first answer, as the header is not
// counted.
QString Cellule(const TForm1& Form1, int ligneGrille, int colonne)
{
    const QAbstractItemModel* modele = test::Controle<QTableView>(Form1, "StringGridDepouillement")->model();
    return modele->data(modele->index(ligneGrille, colonne)).toString();
}

}  // namespace

// The tests work through the window as a user would: they fill named fields, click named buttons,
// and then look at the page in front, the grid, the memos, the status bar, the error box and the
// files on disk. Each of them has its own window and temporary folders, so they do not depend on
// the order in which they run.
class GestionnairesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test and after every row of a data table, even when the test
    // failed. An error box left open would otherwise be taken for one of the next test.
    void cleanup() { test::FermeBoitesErreur(); }
    void tallyFillsGridSelectsFirstAnswerAndShowsTable();
    void tallyOfEmptyFolderLeavesHeaderOnly();
    void gridColumnsFitTheirTextsUpToALimit();
    void headerClickSortsTheRowsOneWayThenTheOther();
    void collectionAppendsItsLinesAndShowsPageFour();
    void reportLinesHoldNoDirectionControl();
    void mailFolderFoundOnThisComputerFillsTheFolderToCollect();
    void exportButtonOnlyShowsPageSeven();
    void saveTableWritesChosenFormat();
    void saveTableErrorIsReportedAndPageStays();
    void correctionOpensSavesAndUpdatesRow();
    void unchangedCorrectionWritesFileBackByteForByte();
    void correctionOfUppermostSelectedRow();
    void openingWithoutAnswerReportsAndKeepsEditor();
    void abandonShowsTableAndKeepsEverything();
    void collidingSenderIsRefusedAndEverythingStays();
    void emptySelectionOpensTheCurrentRow();
    void shiftEnterIsSavedAsCrLf();
    void answerNotInUtf8ShowsItsLettersAndIsSavedInUtf8();
    void doubleClickOrEnterOpensTheRow();
    void tallyThatCannotRunKeepsTheTableAndSaysWhy_data();
    void tallyThatCannotRunKeepsTheTableAndSaysWhy();
    void exportNameFollowsTheFormatAndNoFileIsReplacedUnasked();
    void windowsCsvSaysHowManyCellsLostCharacters();
    void unsavedCorrectionIsSavedOrGivenUpAsTheUserSays_data();
    void unsavedCorrectionIsSavedOrGivenUpAsTheUserSays();
    void statusBarDropsAnEarlierSuccessAfterAFailure();
    void statusBarDropsASuccessWhenAnotherPageIsShown();
};

void GestionnairesTest::tallyFillsGridSelectsFirstAnswerAndShowsTable()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetTableau"));
    const QAbstractItemModel* modele = test::Controle<QTableView>(Form1, "StringGridDepouillement")->model();
    QCOMPARE(modele->rowCount(), 2);
    // Three fixed columns, for sender, number of fields and reference, then one for each field
    // after the reference. Bob's three fields make two of these, hence 3 + 2 = 5.
    QCOMPARE(modele->columnCount(), 5);
    QCOMPARE(modele->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Expéditeur"));
    // Each question's label heads its column.
    QCOMPARE(modele->headerData(3, Qt::Horizontal).toString(), QStringLiteral("mai"));
    // Alice gave no answer under this label. The columns follow the widest row, and the label
    // comes from Bob's text.
    QCOMPARE(modele->headerData(4, Qt::Horizontal).toString(), QStringLiteral("juin"));
    QCOMPARE(Cellule(Form1, 0, 0), QStringLiteral("alice@exemple.org"));
    // The count includes the reference: reference, "mai" and "juin" make 3.
    QCOMPARE(Cellule(Form1, 1, 1), QStringLiteral("3"));
    QCOMPARE(Cellule(Form1, 1, 4), QStringLiteral("0"));
    const QModelIndexList selection
        = test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectionModel()->selectedRows();
    // The tally selects the first answer itself, so the button that opens an answer works without
    // a click in the grid. Several tests below rely on this.
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection.first().row(), 0);
    // The answer count stays in sight on every page.
    QCOMPARE(Form1.findChild<QLabel*>(QStringLiteral("LabelCompteReponses"))->text(),
        QStringLiteral("2 réponses dans le tableau"));
}

void GestionnairesTest::tallyOfEmptyFolderLeavesHeaderOnly()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // A full tally comes first, so that the empty one has two rows, five columns and a selection
    // to clear away.
    Depouillement depouillement(Form1);
    test::DossierTemporaire vide;
    // The first tally has already brought the table to the front. Going back to page 4 is what
    // gives the later check of the current page a meaning.
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetDepouillement"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(vide.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetTableau"));
    const QAbstractItemModel* modele = test::Controle<QTableView>(Form1, "StringGridDepouillement")->model();
    QCOMPARE(modele->rowCount(), 0);
    // Back from five columns to the three fixed ones: those of the earlier answers must not
    // linger.
    QCOMPARE(modele->columnCount(), 3);
    QCOMPARE(modele->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Référence"));
    QVERIFY(!test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectionModel()->hasSelection());
}

// In the listing's collation: letter case aside, "é" beside "e". The row
// opened is the one shown where the user clicked, and a new tally comes in
// the table's own order.
void GestionnairesTest::headerClickSortsTheRowsOneWayThenTheOther()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // Clicking on a header needs its real positions, which it has once the window is shown.
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    test::DossierTemporaire dossier;
    // The addresses are in alphabetical order and the first names are not. The order of the tally
    // can thus be told from both sorted orders.
    const std::vector<std::pair<std::string, std::string>> reponses{
        {"a@exemple.org", "Zoé"}, {"b@exemple.org", "élodie"}, {"c@exemple.org", "Bruno"}, {"d@exemple.org", "emma"}};
    for (const auto& [adresse, prenom] : reponses)
        test::EcritOctets(dossier / (adresse + ".txt"), Reponse(adresse, "Réf -|R|- Prénom : -|" + prenom + "|-"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(dossier.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    QTableView* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    // The fourth column, the first after the reference, read from top to bottom as shown.
    const auto colonne = [&] {
        QStringList textes;
        for (int ligne = 0; ligne < grille->model()->rowCount(); ++ligne)
            textes.push_back(Cellule(Form1, ligne, 3));
        return textes;
    };
    QCOMPARE(grille->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Prénom"));
    QCOMPARE(colonne(), (QStringList{"Zoé", "élodie", "Bruno", "emma"}));
    // Aims at the middle of the section, because near its edge a click would take hold of the
    // handle that changes the width. The height of 5 pixels is just inside the header.
    const auto clique = [&](int section) {
        QHeaderView* entete = grille->horizontalHeader();
        const QPoint point(entete->sectionViewportPosition(section) + entete->sectionSize(section) / 2, 5);
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, point);
    };
    clique(3);
    // By character code the order would be Bruno, Zoé, emma, élodie. In the collation case does
    // not separate Z from e, and é counts as e, so "élodie" comes before "emma" because l comes
    // before m.
    QCOMPARE(colonne(), (QStringList{"Bruno", "élodie", "emma", "Zoé"}));
    clique(3);
    QCOMPARE(colonne(), (QStringList{"Zoé", "emma", "élodie", "Bruno"}));
    // Row 1 is "emma" in the sorted view but "élodie" in the order of the tally. Opening the wrong
    // one would show that the row on screen is not traced back to its answer.
    grille->selectionModel()->setCurrentIndex(
        grille->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QVERIFY(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).join(u'\n').contains("emma"));
    test::Controle<QPushButton>(Form1, "ButtonAbandonnerCorrection")->click();
    // A new tally drops the order chosen by clicks and returns to that of the first one.
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    QCOMPARE(colonne(), (QStringList{"Zoé", "élodie", "Bruno", "emma"}));
}

void GestionnairesTest::gridColumnsFitTheirTextsUpToALimit()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire dossier;
    const std::string adresse = "alice.martin-delacroix@association-exemple.org";
    // The remark has 60 + 1 + 60 = 121 characters, meant to be wider than the limit, while the
    // other cells of the row are shorter.
    test::EcritOctets(dossier / (adresse + ".txt"),
        Reponse(adresse, "Réf -|Toulouse 02|- remarque -|" + std::string(60, 'x') + " " + std::string(60, 'y') + "|-"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(dossier.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();

    const QTableView* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    const QAbstractItemModel* modele = grille->model();
    QCOMPARE(modele->rowCount(), 1);
    bool limitee = false;
    for (int colonne = 0; colonne < modele->columnCount(); ++colonne) {
        const QString texte = Cellule(Form1, 0, colonne);
        const int largeurTexte = grille->fontMetrics().horizontalAdvance(texte);
        const int largeur = grille->columnWidth(colonne);
        // Two rules, split at 300 pixels of text. Below that the column must be wider than its
        // text; from there on it must cut the text off, yet be at least 300 wide itself.
        if (largeurTexte < 300) {
            QVERIFY2(largeur > largeurTexte, qPrintable(texte));
        } else {
            QVERIFY2(largeur < largeurTexte && largeur >= 300, qPrintable(texte));
            limitee = true;
        }
    }
    // Makes sure that the second rule was put to use: if every text had been short, the limit
    // would not have been tested.
    QVERIFY(limitee);
}

// A stranger's file name with a right-to-left override would show the line
// of its message turned around.
void GestionnairesTest::reportLinesHoldNoDirectionControl()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire courrier;
    test::DossierTemporaire corrigible;
    // The first three bytes are the UTF-8 form of U+202E, the character searched for at the end.
    // The message has no field between bars, so the collection has to report it by its file name.
    test::EcritOctets(courrier / "\xE2\x80\xAEtxt.eml", "From: zoe@exemple.org\nSubject: Excursion\n\nRien.\n");
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")
        ->setDirectory(test::Texte(courrier.chemin().string()));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(corrigible.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    const QString rapport = test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement")->toPlainText();
    // The visible part of the name is looked for first. If the report did not mention the file at
    // all, the absence of the control character would prove nothing.
    QVERIFY2(rapport.contains(QStringLiteral("txt.eml")), qPrintable(rapport));
    QVERIFY(!rapport.contains(QChar(0x202E)));
}

void GestionnairesTest::mailFolderFoundOnThisComputerFillsTheFolderToCollect()
{
    test::DossierTemporaire personnel;
    std::filesystem::create_directories(personnel.chemin() / "Mail");
    // One mailbox file with one message, which its "From " line opens. That is the single message
    // counted in the text of the list further down.
    test::EcritOctets(
        personnel / "Mail/reponses", "From zoe@exemple.org Mon Jan  1 00:00:00 2024\n\n-|Toulouse 02|-\n");
    const QByteArray ancien = qgetenv("HOME");
    // Set before the window is built, so that its search for mail folders starts from the
    // temporary home.
    qputenv("HOME", QByteArray::fromStdString(personnel.chemin().string()));
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetImportation"));
    Form1.show();
    // Put back ahead of the first check: a failing check leaves the test at once, and the changed
    // variable would then stay for the tests that follow. It also means that the window must have
    // read the variable by the time show() returns.
    qputenv("HOME", ancien);
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));

    auto* trouves = test::Controle<QComboBox>(Form1, "ComboBoxDossiersTrouves");
    // The search goes on after the window is shown, so the count is polled until it fits or the
    // time runs out. The folder found is entry 1, after one other entry.
    QTRY_COMPARE(trouves->count(), 2);
    QCOMPARE(trouves->itemText(1), QStringLiteral("mutt › reponses (1 message)"));
    // One step down from entry 0, made by keyboard with the list closed. Choosing an entry is
    // enough to fill the field; no further button is needed.
    QTest::keyClick(trouves, Qt::Key_Down);
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->directory(),
        test::Texte(personnel / "Mail/reponses"));
}

void GestionnairesTest::collectionAppendsItsLinesAndShowsPageFour()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire courrier;
    test::DossierTemporaire corrigible;
    // The first field, the reference, names the subfolder of the answer, and the sender names its
    // file. Both messages bear the same reference and so end up in one folder.
    test::EcritOctets(courrier / "1.eml", "From: zoe@exemple.org\nSubject: Excursion\n\n-|Toulouse 02|- -|2|-\n");
    test::EcritOctets(courrier / "2.eml", "From: yves@exemple.org\nSubject: Excursion\n\n-|Toulouse 02|- -|1|-\n");
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")
        ->setDirectory(test::Texte(courrier.chemin().string()));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(corrigible.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    // The same folder a second time, with nothing new in it. The second report must come after the
    // first and leave its lines in place.
    test::Controle<QPushButton>(Form1, "ButtonCollecterCourrier")->click();

    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetDepouillement"));
    // The first seven lines are help text. The comparison starts at index 7, the heading of the
    // messages, and goes on to the end, so any line too many would be noticed.
    const QStringList lignes = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement"));
    // Expected once: at the second collection the folder already exists and is not announced
    // again.
    const QString dossierCree
        = QStringLiteral("Dossier créé: \"") + test::Texte(corrigible / "Toulouse 02") + QStringLiteral("\".");
    // The opening line of a report, the same for both collections, since source and destination
    // have not changed.
    const QString debut = QStringLiteral("Collecte du dossier « ") + test::Texte(courrier.chemin().string())
        + QStringLiteral(" » dans « ") + test::Texte(corrigible.chemin().string()) + QStringLiteral(" » :");
    // Collected again, the messages are simply in place: no advice to
    // delete their answers.
    QCOMPARE(lignes.mid(7),
        QStringList(
            {QStringLiteral("MESSAGES ÉVENTUELS"), debut, dossierCree, QStringLiteral("2 courriel(s) collecté(s)."),
                QStringLiteral("Bilan : 2 messages lus : 2 réponses classées maintenant."), debut,
                QStringLiteral("0 courriel(s) collecté(s)."),
                QStringLiteral("Bilan : 2 messages lus : 2 déjà dans le dossier « Corrigible ».")}));
    QVERIFY(std::filesystem::exists(corrigible / "Toulouse 02/zoe@exemple.org.txt"));
    // The one reference folder collected is the one to tally next.
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->directory(),
        test::Texte(corrigible / "Toulouse 02"));
}

void GestionnairesTest::exportButtonOnlyShowsPageSeven()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // Nothing has been tallied yet, and still there is no error: the button changes the page and
    // leaves it to the saving to deal with the table.
    test::Controle<QPushButton>(Form1, "ButtonExporter")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetExportation"));
    QVERIFY(!test::BoiteErreur());
}

void GestionnairesTest::saveTableWritesChosenFormat()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire sortie;
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetExportation"));
    test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(test::Texte(sortie / "vide.csv"));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    // Before any tally the table is its header alone: three empty cells, two semicolons between
    // them, and no line break at the end.
    QCOMPARE(test::LitOctets(sortie / "vide.csv"), std::string(";;"));

    Depouillement depouillement(Form1);
    test::Controle<QPushButton>(Form1, "ButtonExporter")->click();
    test::Controle<QComboBox>(Form1, "ComboBoxFormats")
        ->setCurrentIndex(workflow::IndexFormat(workflow::Format::CsvVirgule));
    // A name without extension gets the format's.
    test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(test::Texte(sortie / "tableau"));
    // The extension is added when saving, not while the name is being set, and the field then
    // shows the full name, so the user sees where the file went.
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetExportation"));
    QCOMPARE(
        test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->fileName(), test::Texte(sortie / "tableau.csv"));
    QCOMPARE(Form1.statusBar()->currentMessage(),
        QStringLiteral("Tableau enregistré dans « ") + test::Texte(sortie / "tableau.csv") + QStringLiteral(" »."));
    // One byte per accented letter, \xE9 for é, shows the Windows encoding, and the commas show
    // the chosen format. The literal is cut after each escape because a letter such as d or f
    // would be read as another hexadecimal digit. The fourth heading is the field's number here,
    // where the grid shows its label.
    QVERIFY(test::LitOctets(sortie / "tableau.csv")
                .starts_with("Exp\xE9"
                             "diteur,Nombre de champs,R\xE9"
                             "f\xE9"
                             "rence,Champ 2"));

    // The format is chosen from the list, never typed.
    QComboBox* formats = test::Controle<QComboBox>(Form1, "ComboBoxFormats");
    QVERIFY(!formats->isEditable());
    // Without an edit line this call has no effect, so the index of the format chosen before must
    // still stand.
    formats->setEditText(QStringLiteral("Format inconnu"));
    QCOMPARE(formats->currentIndex(), workflow::IndexFormat(workflow::Format::CsvVirgule));
    QVERIFY(!test::BoiteErreur());
}

void GestionnairesTest::saveTableErrorIsReportedAndPageStays()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire sortie;
    test::Controle<QPushButton>(Form1, "ButtonExporter")->click();
    test::Controle<QComboBox>(Form1, "ComboBoxFormats")
        ->setCurrentIndex(workflow::IndexFormat(workflow::Format::XmlUtf8));
    // The parent folder does not exist and is not created by the export, so the writing fails. The
    // message must give the full path that was tried.
    const QString cible = test::Texte(sortie / "absent/tableau.xml");
    test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(cible);
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    QMessageBox* boite = test::BoiteErreur();
    QVERIFY(boite);
    QVERIFY2(boite->text().contains(cible), qPrintable(boite->text()));
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetExportation"));
}

void GestionnairesTest::correctionOpensSavesAndUpdatesRow()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // The second row, so that an answer opened by default, the first one, would be noticed in the
    // comparison below.
    test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectRow(1);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetCorrection"));
    // The fifth line is empty because the file ends with a line break. The CRLF pairs are not seen
    // in the editor.
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")),
        QStringList({"From: bob@exemple.org", "Subject: Excursion", "",
            QStringLiteral("Réf -|Toulouse 02|- mai -|1|- juin -|0|-"), ""}));

    // A new sender and one more field, beyond the table's width.
    QString texte = test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->toPlainText();
    texte.replace(QStringLiteral("bob@"), QStringLiteral("robert@"));
    // Two more fields bring Bob's three to five, so the number in column 1 becomes 5 and the table
    // grows from five to seven columns, the last at index 6.
    texte.replace(QStringLiteral("-|0|-"), QStringLiteral("-|0|- -|oui|- -|non|-"));
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->setPlainText(texte);
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCorrection")->click();

    QVERIFY(!test::BoiteErreur());
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetTableau"));
    // The corrected answer stays in its row, which is also selected again, although its sender is
    // now another.
    QCOMPARE(Cellule(Form1, 1, 0), QStringLiteral("robert@exemple.org"));
    QCOMPARE(Cellule(Form1, 1, 1), QStringLiteral("5"));
    QCOMPARE(test::Controle<QTableView>(Form1, "StringGridDepouillement")->model()->columnCount(), 7);
    QCOMPARE(Cellule(Form1, 1, 6), QStringLiteral("non"));
    const QModelIndexList selection
        = test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectionModel()->selectedRows();
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection.first().row(), 1);
    // The editor works with plain line breaks, but the file has CRLF again, including the one at
    // the end.
    QCOMPARE(test::LitOctets(depouillement.dossier / "robert@exemple.org.txt"),
        Reponse("robert@exemple.org", "Réf -|Toulouse 02|- mai -|1|- juin -|0|- -|oui|- -|non|-"));
    // The file is named after the sender, so a new sender means a new file. The old one has to go,
    // or the next tally would count the person twice.
    QVERIFY(!std::filesystem::exists(depouillement.dossier / "bob@exemple.org.txt"));
}

void GestionnairesTest::unchangedCorrectionWritesFileBackByteForByte()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // Latin-1 bytes, a lone CR and a no-break space, which an editor cannot
    // carry through as they are.
    const std::string octets = "From: alice@exemple.org\r\n\r\nR\xE9"
                               "f -|Toulouse 02|-\rmai\xC2\xA0-|2|-";
    // Written after the tally, so the bytes differ from those that filled the row. The answer is
    // opened from this file, which has no line break at its end either.
    test::EcritOctets(depouillement.dossier / "alice@exemple.org.txt", octets);
    test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectRow(0);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCorrection")->click();
    QVERIFY(!test::BoiteErreur());
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetTableau"));
    // When the text has not been changed the file keeps its own bytes. Passing it through the
    // editor's text would have altered the lone CR, the no-break space and the encoding.
    QCOMPARE(test::LitOctets(depouillement.dossier / "alice@exemple.org.txt"), octets);
}

void GestionnairesTest::correctionOfUppermostSelectedRow()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    QItemSelectionModel* selection = test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectionModel();
    const QAbstractItemModel* modele = test::Controle<QTableView>(Form1, "StringGridDepouillement")->model();
    // Selects both rows through the selection model, which leaves the current row alone. One
    // answer at a time can be opened, and from a run of rows it is the topmost.
    selection->select(QItemSelection(modele->index(0, 0), modele->index(1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).first(),
        QStringLiteral("From: alice@exemple.org"));
}

void GestionnairesTest::openingWithoutAnswerReportsAndKeepsEditor()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire vide;
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")
        ->setDirectory(test::Texte(vide.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    // A text that no file contains, put there so that the last check can tell an editor left alone
    // from one that was emptied or filled.
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->setPlainText(QStringLiteral("texte d'avant"));
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();

    QMessageBox* boite = test::BoiteErreur();
    QVERIFY(boite);
    // Compared with the constant of the workflow code, so the wording can be changed there without
    // touching this test.
    QCOMPARE(boite->text(), QString::fromUtf8(workflow::messages::TableauSansReponse));
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetTableau"));
    QCOMPARE(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->toPlainText(), QStringLiteral("texte d'avant"));
}

void GestionnairesTest::abandonShowsTableAndKeepsEverything()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    const std::string avant = test::LitOctets(depouillement.dossier / "alice@exemple.org.txt");
    // No row is chosen here: the tally has already selected the first one, Alice's.
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->setPlainText(QStringLiteral("modifié"));
    test::Controle<QPushButton>(Form1, "ButtonAbandonnerCorrection")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetTableau"));
    // Giving up changes the page and nothing else. The typed text is still in the editor, while
    // the file and the row keep their former state.
    QCOMPARE(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->toPlainText(), QStringLiteral("modifié"));
    QCOMPARE(test::LitOctets(depouillement.dossier / "alice@exemple.org.txt"), avant);
    QCOMPARE(Cellule(Form1, 0, 0), QStringLiteral("alice@exemple.org"));
}

void GestionnairesTest::collidingSenderIsRefusedAndEverythingStays()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // Both files are read beforehand, since a refused save must leave the one to be replaced as
    // well as the one being corrected.
    const std::string alice = test::LitOctets(depouillement.dossier / "alice@exemple.org.txt");
    const std::string bob = test::LitOctets(depouillement.dossier / "bob@exemple.org.txt");
    test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectRow(1);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QString texte = test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->toPlainText();
    // Alice's file already exists, and Bob's answer would take its name. Saving it would overwrite
    // the answer of another person, so it has to be refused.
    texte.replace(QStringLiteral("bob@"), QStringLiteral("alice@"));
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->setPlainText(texte);
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCorrection")->click();

    QMessageBox* boite = test::BoiteErreur();
    QVERIFY(boite);
    QVERIFY2(boite->text().contains(QStringLiteral("la réponse de « alice@exemple.org »")), qPrintable(boite->text()));
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetCorrection"));
    // The editor stays in front with the text as typed, so the user can put the address right and
    // save again.
    QCOMPARE(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->toPlainText(), texte);
    QCOMPARE(test::LitOctets(depouillement.dossier / "alice@exemple.org.txt"), alice);
    QCOMPARE(test::LitOctets(depouillement.dossier / "bob@exemple.org.txt"), bob);
    QCOMPARE(Cellule(Form1, 1, 0), QStringLiteral("bob@exemple.org"));
    // Closed by hand in the middle of the test, because the steps below have to start without an
    // open box.
    test::FermeBoitesErreur();

    // Its row still opens the answer, even after another tally.
    test::Repondra(QStringLiteral("Ne pas enregistrer"));
    // The refused text is still unsaved, so the tally asks about it first. The reply is prepared
    // before the click because the question comes up during it.
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectRow(1);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).first(),
        QStringLiteral("From: bob@exemple.org"));
}

void GestionnairesTest::emptySelectionOpensTheCurrentRow()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // Selecting the row makes it current as well. It is the second one, so falling back to the
    // first row would open Alice's answer and fail below.
    test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectRow(1);
    // What a click below the rows leaves: no selection, the row still current.
    test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectionModel()->clearSelection();
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QVERIFY(!test::BoiteErreur());
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetCorrection"));
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).first(),
        QStringLiteral("From: bob@exemple.org"));
}

void GestionnairesTest::shiftEnterIsSavedAsCrLf()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->setPlainText(QStringLiteral("From: alice@exemple.org"));
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->moveCursor(QTextCursor::End);
    // Puts a line separator inside the block instead of starting a new one. The block count of 1
    // further down confirms that this case, and not a plain Return, is being tested.
    QTest::keyClick(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible"), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible"), QStringLiteral("-|Toulouse 02|- -|9|-"));
    QCOMPARE(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->document()->blockCount(), 1);
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCorrection")->click();
    QVERIFY(!test::BoiteErreur());
    // The separator must reach the file as CRLF like any other line break. Written as it is, it
    // would not be a line end for the readers of the file.
    QCOMPARE(test::LitOctets(depouillement.dossier / "alice@exemple.org.txt"),
        std::string("From: alice@exemple.org\r\n-|Toulouse 02|- -|9|-"));
    // Column 3 holds the first field after the reference, and the row shows the saved value
    // without a new tally.
    QCOMPARE(Cellule(Form1, 0, 3), QStringLiteral("9"));
}

void GestionnairesTest::answerNotInUtf8ShowsItsLettersAndIsSavedInUtf8()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // A single byte \xe9 for é is not valid UTF-8, so the file can be read only as an older
    // encoding. It replaces Alice's answer after the first tally, hence the second click below.
    test::EcritOctets(depouillement.dossier / "alice@exemple.org.txt",
        "From: alice@exemple.org\r\n-|Toulouse 02|- -|v\xe9g\xe9tarien|-");
    // The grid reads it as every other reader does.
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    QCOMPARE(Cellule(Form1, 0, 3), QStringLiteral("végétarien"));
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).last(),
        QStringLiteral("-|Toulouse 02|- -|végétarien|-"));
    // Adds a field at the end so that the text counts as changed. An unchanged text would be
    // written back with its old bytes and would not show the new encoding.
    test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")->moveCursor(QTextCursor::End);
    QTest::keyClicks(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible"), QStringLiteral(" -|oui|-"));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCorrection")->click();
    QVERIFY(!test::BoiteErreur());
    // The whole file is now in UTF-8, the untouched word too: each é has gone from one byte to the
    // two bytes \xc3\xa9. Changing only the added part would leave two encodings in one file.
    QCOMPARE(test::LitOctets(depouillement.dossier / "alice@exemple.org.txt"),
        std::string("From: alice@exemple.org\r\n-|Toulouse 02|- -|v\xc3\xa9g\xc3\xa9tarien|- -|oui|-"));
    QCOMPARE(Cellule(Form1, 0, 3), QStringLiteral("végétarien"));
}

void GestionnairesTest::doubleClickOrEnterOpensTheRow()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // The place of a row, used below to aim the mouse, has a meaning only in a window that is laid
    // out.
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    Depouillement depouillement(Form1);
    QTableView* grille = test::Controle<QTableView>(Form1, "StringGridDepouillement");
    // The events a double-click brings, straight to the grid.
    const QPointF point = grille->visualRect(grille->model()->index(1, 0)).center();
    // The order in which Qt delivers a double-click: the second press arrives as the double-click
    // event itself, and a release follows each of the two.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease}) {
        // The two button arguments differ: the first is the button that caused the event, the
        // second those still held down, which is none once it is released.
        QMouseEvent evenement(type, point, grille->viewport()->mapToGlobal(point), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        // Item views receive the mouse on their viewport, so the events go there and not to the
        // grid itself.
        QCoreApplication::sendEvent(grille->viewport(), &evenement);
    }
    QVERIFY(!test::BoiteErreur());
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetCorrection"));
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).first(),
        QStringLiteral("From: bob@exemple.org"));

    // Back to the table, and to another row than the one just opened, so that the key has to open
    // an answer of its own.
    test::Controle<QPushButton>(Form1, "ButtonAbandonnerCorrection")->click();
    grille->selectRow(0);
    QTest::keyClick(grille, Qt::Key_Return);
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetCorrection"));
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible")).first(),
        QStringLiteral("From: alice@exemple.org"));
}

// Two reasons for a tally not to run: no folder given, and a folder that does not exist. Each row
// holds the part of the message that tells them apart; the ending they share is checked in the
// test.
void GestionnairesTest::tallyThatCannotRunKeepsTheTableAndSaysWhy_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("raison");
    QTest::newRow("empty field") << QString() << QStringLiteral("Aucun dossier à dépouiller n'est choisi");
    QTest::newRow("missing folder") << QStringLiteral("/pas/de/dossier")
                                    << QStringLiteral("« /pas/de/dossier » n'existe pas");
}

void GestionnairesTest::tallyThatCannotRunKeepsTheTableAndSaysWhy()
{
    QFETCH(QString, dossier);
    QFETCH(QString, raison);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // The first tally left the table in front. Only from page 4 can it be seen that a tally that
    // does not run stays where the user is.
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetDepouillement"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(dossier);
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();

    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetDepouillement"));
    // Both rows from before must still be there. An empty folder empties the table, but a folder
    // that cannot be read must not.
    QCOMPARE(test::Controle<QTableView>(Form1, "StringGridDepouillement")->model()->rowCount(), 2);
    QCOMPARE(Cellule(Form1, 1, 0), QStringLiteral("bob@exemple.org"));
    // The reason is said in the messages area and not in a box, and it is the newest line there.
    const QString derniere = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement")).last();
    QVERIFY2(derniere.contains(raison), qPrintable(derniere));
    QVERIFY2(derniere.endsWith(QStringLiteral("le tableau reste tel qu'il était.")), qPrintable(derniere));
    // The table's file is still the one its rows were read from.
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QVERIFY(!test::BoiteErreur());
}

void GestionnairesTest::exportNameFollowsTheFormatAndNoFileIsReplacedUnasked()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    test::DossierTemporaire sortie;
    QComboBox* formats = test::Controle<QComboBox>(Form1, "ComboBoxFormats");
    TFileNameEdit* nom = test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau");
    QPushButton* enregistrer = test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau");
    test::Controle<QPushButton>(Form1, "ButtonExporter")->click();
    nom->setFileName(test::Texte(sortie / "tableau-fr.csv"));
    enregistrer->click();
    // Kept to show at the end that exports in other formats have not touched the first file.
    const std::string csv = test::LitOctets(sortie / "tableau-fr.csv");
    QVERIFY(csv.starts_with("Exp\xE9"
                            "diteur;"));

    // Another format: the name and the dialog's filter follow it.
    test::EcritOctets(sortie / "tableau-fr.xlsx", "classeur d'avant");
    formats->setCurrentIndex(workflow::IndexFormat(workflow::Format::Xlsx));
    // Just the extension changes, from .csv to .xlsx; the folder and the rest of the name stay.
    QCOMPARE(nom->fileName(), test::Texte(sortie / "tableau-fr.xlsx"));
    QVERIFY2(nom->filter().startsWith(QStringLiteral("*.xlsx;;")), qPrintable(nom->filter()));

    // The file there is replaced only once the user says so.
    QString question;
    // The reply has to be ready before the click, because the question box appears while the click
    // is being handled. Its text is put into the variable for the check that follows.
    test::Repondra(QStringLiteral("Annuler"), &question);
    enregistrer->click();
    QVERIFY2(question.contains(test::Texte(sortie / "tableau-fr.xlsx")), qPrintable(question));
    QCOMPARE(test::LitOctets(sortie / "tableau-fr.xlsx"), std::string("classeur d'avant"));
    test::Repondra(QStringLiteral("Remplacer"));
    enregistrer->click();
    // An XLSX workbook is a ZIP archive, and these two letters begin one, so the placeholder text
    // has really been replaced.
    QVERIFY(test::LitOctets(sortie / "tableau-fr.xlsx").starts_with("PK"));
    QCOMPARE(test::LitOctets(sortie / "tableau-fr.csv"), csv);

    // A file the save dialog named was asked about there.
    test::EcritOctets(sortie / "choisi.xml", "ancien");
    formats->setCurrentIndex(workflow::IndexFormat(workflow::Format::XmlUtf8));
    // Stands in for the save dialog and returns the chosen path at once. The function refers to
    // the folder of this test, so it must not be called after the folder is gone.
    nom->setNavigateur(
        [&](QWidget*, const QString&, const QString&, const QString&) { return test::Texte(sortie / "choisi.xml"); });
    nom->boutonParcourir()->click();
    question.clear();
    // The reply would keep the old file. If a question did come, the variable would be filled and
    // the content would still be "ancien", so both checks below would notice.
    test::Repondra(QStringLiteral("Annuler"), &question);
    enregistrer->click();
    QCOMPARE(question, QString());
    QVERIFY(test::LitOctets(sortie / "choisi.xml").starts_with("<?xml"));
    QVERIFY(!test::BoiteErreur());
}

void GestionnairesTest::windowsCsvSaysHowManyCellsLostCharacters()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    // Two cells in Cyrillic letters, which the Windows encoding used here cannot hold. The warning
    // counts these cells, 2, and not the letters lost.
    test::EcritOctets(depouillement.dossier / "carl@exemple.org.txt",
        Reponse("carl@exemple.org", "-|Toulouse 02|- -|Очень хорошо|- -|да|-"));
    // Carl's file was written after the first tally, so a second one is needed to bring his row
    // into the table.
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    test::DossierTemporaire sortie;
    test::Controle<QPushButton>(Form1, "ButtonExporter")->click();
    test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(test::Texte(sortie / "tableau.csv"));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    QMessageBox* boite = test::BoiteErreur();
    QVERIFY(boite);
    QVERIFY2(boite->text().startsWith(QStringLiteral("Attention : 2 cellules contenaient")), qPrintable(boite->text()));
    // The message must name a format that loses nothing, so the user knows what to do next. The
    // same text goes to the status bar, where it remains after the box is closed.
    QVERIFY2(boite->text().contains(QStringLiteral("XLSX")), qPrintable(boite->text()));
    QVERIFY2(
        Form1.statusBar()->currentMessage().contains(boite->text()), qPrintable(Form1.statusBar()->currentMessage()));
    test::FermeBoitesErreur();

    // In UTF-8 nothing is lost, and nothing is said of it.
    test::Controle<QComboBox>(Form1, "ComboBoxFormats")
        ->setCurrentIndex(workflow::IndexFormat(workflow::Format::CsvUtf8));
    // The file the export wrote itself is replaced without a question.
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    QVERIFY(!test::BoiteErreur());
    // The three bytes are the UTF-8 byte order mark, by which Excel recognises the encoding. The
    // heading follows directly.
    QVERIFY(test::LitOctets(sortie / "tableau.csv")
                .starts_with("\xEF\xBB\xBF"
                             "Expéditeur;"));
    // The two cells stand side by side with the separator of this format, complete in every
    // letter.
    QVERIFY(test::LitOctets(sortie / "tableau.csv").find("Очень хорошо;да") != std::string::npos);
}

// The column enregistree tells whether the file must have changed, and faite whether the action
// went through. "Annuler" gives false for both, "Enregistrer" true for both, and "Ne pas
// enregistrer" lets the action go on while the file stays as it was.
void GestionnairesTest::unsavedCorrectionIsSavedOrGivenUpAsTheUserSays_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("enregistree");
    QTest::addColumn<bool>("faite");
    QTest::newRow("close, cancel") << "fermer"
                                   << "Annuler" << false << false;
    QTest::newRow("close, save") << "fermer"
                                 << "Enregistrer" << true << true;
    QTest::newRow("close, do not save") << "fermer"
                                        << "Ne pas enregistrer" << false << true;
    QTest::newRow("tally, cancel") << "depouiller"
                                   << "Annuler" << false << false;
    QTest::newRow("tally, save") << "depouiller"
                                 << "Enregistrer" << true << true;
    QTest::newRow("open another, do not save") << "ouvrir"
                                               << "Ne pas enregistrer" << false << true;
}

void GestionnairesTest::unsavedCorrectionIsSavedOrGivenUpAsTheUserSays()
{
    QFETCH(QString, action);
    QFETCH(QString, reponse);
    QFETCH(bool, enregistree);
    QFETCH(bool, faite);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Depouillement depouillement(Form1);
    const std::string avant = test::LitOctets(depouillement.dossier / "alice@exemple.org.txt");
    test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    QPlainTextEdit* editeur = test::Controle<QPlainTextEdit>(Form1, "MemoCorrigible");
    editeur->moveCursor(QTextCursor::End);
    // Typed key by key at the end, as a user would, so that the answer opened just before has an
    // unsaved change.
    QTest::keyClicks(editeur, QStringLiteral("-|ajout|-"));

    QString question;
    test::Repondra(reponse, &question);
    bool quitte = false;
    if (action == QLatin1String("fermer")) {
        // False when the window refuses to close, which is the sign of a cancelled question.
        quitte = Form1.close();
    } else if (action == QLatin1String("depouiller")) {
        test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
        // The tally starts from the correction page. Reaching the table means it was carried out;
        // after "Annuler" the editor is still in front.
        quitte = Form1.PageControlPrincipal->currentWidget() == test::Controle<QWidget>(Form1, "TabSheetTableau");
    } else {
        test::Controle<QTableView>(Form1, "StringGridDepouillement")->selectRow(1);
        test::Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
        // The editor's first line tells which answer it holds. Bob's is there only if Alice's has
        // given way.
        quitte = test::LignesMemo(editeur).first() == QStringLiteral("From: bob@exemple.org");
    }
    // Required of every row: the question must have been asked, whatever the reply.
    QVERIFY2(question.contains(QStringLiteral("modifications qui ne sont pas enregistrées")), qPrintable(question));
    QCOMPARE(quitte, faite);
    const std::string apres = test::LitOctets(depouillement.dossier / "alice@exemple.org.txt");
    // Any difference in the bytes counts as saved, so the two flags are simply compared.
    QCOMPARE(apres != avant, enregistree);
    QVERIFY(!test::BoiteErreur());
    // Once saved or given up, the answer gives way without a question.
    if (faite) {
        question.clear();
        test::Repondra(QStringLiteral("Annuler"), &question);
        // The prepared reply would keep the window open, so a close that succeeds, with no text
        // caught, shows that nothing was asked.
        QVERIFY(Form1.close());
        QCOMPARE(question, QString());
    }
}

void GestionnairesTest::statusBarDropsAnEarlierSuccessAfterAFailure()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire sortie;
    // Saves under the given path in the format at the head of the list, which is never changed
    // here.
    const auto exporte = [&](const std::string& fichier) {
        test::Controle<TFileNameEdit>(Form1, "FileNameEditTableau")->setFileName(test::Texte(fichier));
        test::Controle<QPushButton>(Form1, "ButtonEnregistrerTableau")->click();
    };
    exporte(sortie / "tableau.csv");
    QVERIFY(Form1.statusBar()->currentMessage().startsWith(QStringLiteral("Tableau enregistré")));
    // The folder is missing, so this export fails right after one that succeeded. The earlier
    // message would otherwise stand beside the error and be read as its result.
    exporte(sortie / "absent/tableau.csv");
    QVERIFY(test::BoiteErreur());
    QCOMPARE(Form1.statusBar()->currentMessage(), QString());
    test::FermeBoitesErreur();

    // A failure said in the messages area of page 4 alike.
    exporte(sortie / "tableau.csv");
    // This failure opens no box but adds a line on page 4, so clearing the status bar cannot be
    // left to the error box alone.
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->setDirectory(test::Texte(sortie / "absent"));
    test::Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    QCOMPARE(Form1.statusBar()->currentMessage(), QString());
}

// The paths saved on page 1 are no outcome of a collection on page 3.
void GestionnairesTest::statusBarDropsASuccessWhenAnotherPageIsShown()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    test::DossierTemporaire corrigible;
    // The page is set before the button is clicked, so that the later change to page 3 is a real
    // one and the message has a page to be left behind on.
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetDossiers"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(corrigible.chemin().string()));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();
    QVERIFY(Form1.statusBar()->currentMessage().startsWith(QStringLiteral("Chemins des dossiers enregistrés")));
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, "TabSheetImportation"));
    QCOMPARE(Form1.statusBar()->currentMessage(), QString());
}

// Like its counterpart for the window tests, it needs a QApplication to exist already and returns
// 0 when every test has passed.
int test::LanceTestsGestionnaires(int argc, char** argv)
{
    GestionnairesTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "gestionnaires_test.moc"
