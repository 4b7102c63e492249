// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen smaller than the window, the window opens within the screen's
// free area, each page's main action and its fields show at once, and every
// control of every page can be scrolled into view.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "outils.h"
#include "tform1.h"

class EcranTest : public QObject {
    Q_OBJECT

private slots:
    void windowOpensWithinTheScreen();
    void mainActionAndItsFieldsShowWithoutScrolling_data();
    void mainActionAndItsFieldsShowWithoutScrolling();
    void everyButtonAndFieldScrollsIntoView();
    void sourceButtonsStayInPlaceWhenTheSourceChanges();
};

void EcranTest::windowOpensWithinTheScreen()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    const QRect ecran = Form1.screen()->availableGeometry();
    QVERIFY2(ecran.contains(Form1.frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(Form1.frameGeometry().x())
                       .arg(Form1.frameGeometry().y())
                       .arg(Form1.frameGeometry().width())
                       .arg(Form1.frameGeometry().height())));
}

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
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle<QWidget>(Form1, qPrintable(page)));
    if (!choix.isEmpty())
        test::Controle<QAbstractButton>(Form1, qPrintable(choix))->click();
    Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form1));
    const QRect ecran = Form1.screen()->availableGeometry();
    // The page itself does not scroll: a memo or the grid scrolls alone.
    const auto* defilement = test::Controle<QWidget>(Form1, qPrintable(page))->findChild<QScrollArea*>();
    QVERIFY(!defilement->verticalScrollBar()->isVisible());
    QVERIFY(!defilement->horizontalScrollBar()->isVisible());
    for (const QString& nom : controles) {
        const QWidget* controle = test::Controle<QWidget>(Form1, qPrintable(nom));
        QCOMPARE(controle->visibleRegion().boundingRect(), controle->rect());
        const QRect surEcran(controle->mapToGlobal(QPoint(0, 0)), controle->size());
        QVERIFY2(ecran.contains(surEcran), qPrintable(nom));
    }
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
        const QList<QWidget*> controles = defilement->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* controle : controles) {
            // Buttons and one-line fields must show whole; a memo or the grid
            // may be taller than the screen, and scrolls by itself.
            if (controle->isHidden() || controle->height() > 30)
                continue;
            defilement->ensureWidgetVisible(controle, 0, 0);
            QApplication::processEvents();
            const QString nom = page->objectName() + u'/' + controle->objectName();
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
        QApplication::processEvents();
        return QList<QPoint>{disque->mapTo(&Form1, QPoint(0, 0)), compte->mapTo(&Form1, QPoint(0, 0)),
            test::Controle(Form1, "ButtonCollecterCourrier")->mapTo(&Form1, QPoint(0, 0))};
    };
    const QList<QPoint> avecLeDisque = places();
    compte->click();
    QCOMPARE(places(), avecLeDisque);
    disque->click();
    QCOMPARE(places(), avecLeDisque);
}

int test::LanceTestsEcran(int argc, char** argv)
{
    EcranTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "ecran_test.moc"
