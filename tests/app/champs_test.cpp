// SPDX-License-Identifier: GPL-3.0-or-later
// The folder and file-name fields: where their browsers start and what they
// do with the user's choice.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "outils.h"

class ChampsTest : public QObject {
    Q_OBJECT

private slots:
    void folderBrowserStartsAtTextOrRoot_data();
    void folderBrowserStartsAtTextOrRoot();
    void chosenFolderBecomesTextAndCancelKeepsIt();
    void fileBrowserGetsFilterAndGivesFullPath();
    void folderBrowserIsTitledAfterItsFieldInFrench();
    void fileBrowserIsASaveDialogThatAsksBeforeReplacing();
    void altDownOpensTheBrowser();
};

namespace {

// What the dialog that a click opens shows; the dialog is then cancelled.
struct DialogueVu {
    QString titre;
    QString annuler;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool confirmeRemplacement = false;
};

DialogueVu OuvreEtAnnule(QToolButton* bouton)
{
    DialogueVu vu;
    QTimer::singleShot(0, [&vu] {
        auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        vu.titre = dialogue->windowTitle();
        if (auto* boutons = dialogue->findChild<QDialogButtonBox*>())
            vu.annuler = boutons->button(QDialogButtonBox::Cancel)->text();
        vu.mode = dialogue->acceptMode();
        vu.confirmeRemplacement = !dialogue->testOption(QFileDialog::DontConfirmOverwrite);
        dialogue->reject();
    });
    bouton->click();
    return vu;
}

}  // namespace

void ChampsTest::folderBrowserStartsAtTextOrRoot_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    const QString racine = QStringLiteral("/racine");
    const QString existant = test::Texte(std::filesystem::temp_directory_path().string());
    QTest::newRow("existing folder") << existant << existant;
    QTest::newRow("empty field") << QString() << racine;
    QTest::newRow("missing folder") << QStringLiteral("/pas/encore/là") << QStringLiteral("/pas/encore/là");
}

void ChampsTest::folderBrowserStartsAtTextOrRoot()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    TDirectoryEdit champ;
    champ.setRootDir(QStringLiteral("/racine"));
    champ.setDirectory(texte);
    champ.setDialogTitle(QStringLiteral("Dossier à collecter"));
    QString titre;
    QString depart;
    champ.setNavigateur([&](QWidget*, const QString& t, const QString& dossier) {
        titre = t;
        depart = dossier;
        return QString();
    });
    champ.boutonParcourir()->click();
    QCOMPARE(depart, attendu);
    QCOMPARE(titre, QStringLiteral("Dossier à collecter"));
}

void ChampsTest::chosenFolderBecomesTextAndCancelKeepsIt()
{
    TDirectoryEdit champ;
    QString reponse = QStringLiteral("/choisi/là");
    champ.setNavigateur([&](QWidget*, const QString&, const QString&) { return reponse; });
    champ.boutonParcourir()->click();
    QCOMPARE(champ.directory(), QStringLiteral("/choisi/là"));
    QCOMPARE(champ.champ()->text(), QStringLiteral("/choisi/là"));

    reponse.clear();
    champ.boutonParcourir()->click();
    QCOMPARE(champ.directory(), QStringLiteral("/choisi/là"));
}

void ChampsTest::fileBrowserGetsFilterAndGivesFullPath()
{
    TFileNameEdit champ;
    champ.setFilter(QStringLiteral("*.csv;;*.xml"));
    champ.setDialogTitle(QStringLiteral("Enregistrer le tableau sous"));
    champ.setFileName(QStringLiteral("/exports/ancien.csv"));
    QString titre;
    QString depart;
    QString filtre;
    champ.setNavigateur([&](QWidget*, const QString& t, const QString& debut, const QString& f) {
        titre = t;
        depart = debut;
        filtre = f;
        return QStringLiteral("/exports/résultats.xml");
    });
    champ.boutonParcourir()->click();
    QCOMPARE(titre, QStringLiteral("Enregistrer le tableau sous"));
    QCOMPARE(depart, QStringLiteral("/exports/ancien.csv"));
    QCOMPARE(filtre, QStringLiteral("*.csv;;*.xml"));
    QCOMPARE(champ.fileName(), QStringLiteral("/exports/résultats.xml"));
}

void ChampsTest::folderBrowserIsTitledAfterItsFieldInFrench()
{
    TDirectoryEdit champ;
    champ.setDialogTitle(QStringLiteral("Dossier \"Corrigible\""));
    champ.setDirectory(QStringLiteral("/garde/ce/texte"));
    const DialogueVu vu = OuvreEtAnnule(champ.boutonParcourir());
    QCOMPARE(vu.titre, QStringLiteral("Dossier \"Corrigible\""));
    QCOMPARE(vu.annuler, QStringLiteral("Annuler"));
    QCOMPARE(champ.directory(), QStringLiteral("/garde/ce/texte"));
    QCOMPARE(champ.champ()->accessibleName(), QStringLiteral("Dossier \"Corrigible\""));
}

void ChampsTest::fileBrowserIsASaveDialogThatAsksBeforeReplacing()
{
    TFileNameEdit champ;
    champ.setDialogTitle(QStringLiteral("Enregistrer le tableau sous"));
    const DialogueVu vu = OuvreEtAnnule(champ.boutonParcourir());
    QCOMPARE(vu.titre, QStringLiteral("Enregistrer le tableau sous"));
    QCOMPARE(vu.mode, QFileDialog::AcceptSave);
    QVERIFY(vu.confirmeRemplacement);
    QCOMPARE(vu.annuler, QStringLiteral("Annuler"));
}

void ChampsTest::altDownOpensTheBrowser()
{
    TDirectoryEdit champ;
    int ouvertures = 0;
    champ.setNavigateur([&](QWidget*, const QString&, const QString&) {
        ++ouvertures;
        return QString();
    });
    champ.show();
    QApplication::setActiveWindow(&champ);
    QVERIFY(QTest::qWaitForWindowActive(&champ));
    champ.champ()->setFocus();
    QTest::keyClick(champ.champ(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(ouvertures, 1);
}

int test::LanceTestsChamps(int argc, char** argv)
{
    ChampsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "champs_test.moc"
