// The folder and file-name fields: where their browsers start and what they
// do with the user's choice.
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "directoryedit.h"
#include "filenameedit.h"
#include "outils.h"

class ChampsTest : public QObject {
    Q_OBJECT

private slots:
    void folderBrowserStartsAtTextOrRoot_data();
    void folderBrowserStartsAtTextOrRoot();
    void chosenFolderBecomesTextAndCancelKeepsIt();
    void fileBrowserGetsFilterAndGivesFullPath();
};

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
    QString depart;
    champ.setNavigateur([&](QWidget*, const QString& dossier) {
        depart = dossier;
        return QString();
    });
    champ.boutonParcourir()->click();
    QCOMPARE(depart, attendu);
}

void ChampsTest::chosenFolderBecomesTextAndCancelKeepsIt()
{
    TDirectoryEdit champ;
    QString reponse = QStringLiteral("/choisi/là");
    champ.setNavigateur([&](QWidget*, const QString&) { return reponse; });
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
    champ.setFileName(QStringLiteral("/exports/ancien.csv"));
    QString depart;
    QString filtre;
    champ.setNavigateur([&](QWidget*, const QString& debut, const QString& f) {
        depart = debut;
        filtre = f;
        return QStringLiteral("/exports/résultats.xml");
    });
    champ.boutonParcourir()->click();
    QCOMPARE(depart, QStringLiteral("/exports/ancien.csv"));
    QCOMPARE(filtre, QStringLiteral("*.csv;;*.xml"));
    QCOMPARE(champ.fileName(), QStringLiteral("/exports/résultats.xml"));
}

int test::LanceTestsChamps(int argc, char** argv)
{
    ChampsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "champs_test.moc"
