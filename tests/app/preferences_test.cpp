// SPDX-License-Identifier: GPL-3.0-or-later
// The two folder paths kept in the preferences file from one start to the next.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWidget>

#include <filesystem>

#include "tdirectoryedit.h"
#include "outils.h"
#include "tform1.h"

namespace {

// Starts a real TForm1 on a temporary user data folder and checks how two folder paths travel
// through a text file of two lines. Each test creates a test::DonneesUtilisateur before its
// window, because the window works out its data folder while it is built. A restart is played by
// letting one TForm1 go and building another under the same DonneesUtilisateur. The tests that
// expect the second window to find a file share the checks of OuvreSurLesDossiers.
std::string FichierPreferences(const TForm1& Form1)
{
    // dossierAppData() ends with a slash, so the name is appended without a separator.
    return Form1.dossierAppData() + "Préférences.txt";
}

// The window opened on page 2 with both folders and browse roots from the file.
bool OuvreSurLesDossiers(const TForm1& Form1, const QString& reponses, const QString& corrigible)
{
    // The first line of the file feeds one field and one browse root, the second line the other
    // two. The chain stops at the first mismatch, so a failed check does not tell which control
    // was wrong.
    return Form1.PageControlPrincipal->currentWidget() == test::Controle<QWidget>(Form1, "TabSheetQuestionnaire")
        && test::Controle<TDirectoryEdit>(Form1, "DirectoryEditReponses")->directory() == reponses
        && test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->rootDir() == reponses
        && test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")->directory() == corrigible
        && test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->rootDir() == corrigible;
}

}  // namespace

// Each test has its own data folder and window, so their order does not matter. QTest calls a slot
// ending in _data first, then runs its namesake once per row.
class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartOpensFoldersPageAndCreatesConfigurationFolder();
    void missingUserDataFolderIsCreated();
    void savedPathsComeBackAtNextStart_data();
    void savedPathsComeBackAtNextStart();
    void fileIsReadAsLines_data();
    void fileIsReadAsLines();
    void failedSavesAppendErrorLinesAndStillSetBrowseRoots();
};

void PreferencesTest::firstStartOpensFoldersPageAndCreatesConfigurationFolder()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // Without a preferences file the window stays on the folders page; a file, even an empty one,
    // makes it open on page 2.
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetDossiers"));
    QVERIFY(std::filesystem::is_directory(Form1.dossierAppData()));
    QVERIFY(Form1.dossierAppData().starts_with(donnees.dossier().chemin().string()));
    QVERIFY(Form1.dossierAppData().ends_with("/talvorin_app_tests/"));
    for (TDirectoryEdit* champ : {test::Controle<TDirectoryEdit>(Form1, "DirectoryEditReponses"),
             test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible"),
             test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter"),
             test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")}) {
        QCOMPARE(champ->directory(), QString());
        QCOMPARE(champ->rootDir(), QString());
    }
}

void PreferencesTest::missingUserDataFolderIsCreated()
{
    test::DonneesUtilisateur donnees;
    // Three levels are missing here, "nouveau", ".local" and "share": the window has to create the
    // parents too.
    const std::string absent = donnees.dossier() / "nouveau/.local/share";
    // Set before Form1 is built, since the window reads its folder at its start.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(absent));
    TForm1 Form1;
    QCOMPARE(Form1.dossierAppData(), absent + "/talvorin_app_tests/");
    QVERIFY(std::filesystem::is_directory(Form1.dossierAppData()));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();
    QVERIFY(std::filesystem::exists(Form1.dossierAppData() + "Préférences.txt"));
    // The memo has 24 lines when nothing went wrong; a failed save would add one.
    QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDossiers")).size(), 24);
}

void PreferencesTest::savedPathsComeBackAtNextStart_data()
{
    QTest::addColumn<QString>("reponses");
    QTest::addColumn<QString>("corrigible");
    QTest::addColumn<QByteArray>("octets");
    // The CR LF stands between the two paths even when both are empty, and none follows the second
    // path.
    QTest::newRow("both empty") << QString() << QString() << QByteArray("\r\n");
    QTest::newRow("second empty") << "C:\\A" << QString() << QByteArray("C:\\A\r\n");
    // Neither the save nor the reading trims blanks or drops the last slash.
    QTest::newRow("accents and blanks kept")
        << QStringLiteral(" /home/zoé/Réponses/ ") << QStringLiteral("/home/zoé/Corrigé")
        << QByteArray(" /home/zoé/Réponses/ \r\n/home/zoé/Corrigé");
}

void PreferencesTest::savedPathsComeBackAtNextStart()
{
    QFETCH(QString, reponses);
    QFETCH(QString, corrigible);
    QFETCH(QByteArray, octets);
    test::DonneesUtilisateur donnees;
    {
        // The inner block destroys the first window, so the second one starts afresh from the
        // file.
        TForm1 Form1;
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditReponses")->setDirectory(reponses);
        test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")->setDirectory(corrigible);
        test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();
        QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetDossiers"));
        QCOMPARE(QByteArray::fromStdString(test::LitOctets(FichierPreferences(Form1))), octets);
        QCOMPARE(test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDossiers")).size(), 24);
        QCOMPARE(Form1.statusBar()->currentMessage(),
            QStringLiteral("Chemins des dossiers enregistrés dans « ")
                + QString::fromStdString(FichierPreferences(Form1)) + QStringLiteral(" »."));
    }
    TForm1 Form1;
    QVERIFY(OuvreSurLesDossiers(Form1, reponses, corrigible));
    // Only the browse roots: the fields of pages 3 and 4 stay for the user.
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->directory(), QString());
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->directory(), QString());
}

void PreferencesTest::fileIsReadAsLines_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("reponses");
    QTest::addColumn<QString>("corrigible");
    // An empty file is not a missing one: page 2 still opens, with both paths empty.
    QTest::newRow("empty file") << QByteArray() << QString() << QString();
    QTest::newRow("one line, no break") << QByteArray("/a") << "/a" << QString();
    QTest::newRow("extra lines ignored") << QByteArray("/a\r\n/b\r\n/c") << "/a"
                                         << "/b";
    // Written by a Linux editor, or an old Mac one.
    QTest::newRow("line feeds alone") << QByteArray("/a\n/b\n") << "/a"
                                      << "/b";
    // A lone CR ends a line, yet CR LF must count as one break: read as two, "/a\r\n/b" would give
    // an empty second path.
    QTest::newRow("carriage returns alone") << QByteArray("/a\r/b") << "/a"
                                            << "/b";
}

void PreferencesTest::fileIsReadAsLines()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, reponses);
    QFETCH(QString, corrigible);
    test::DonneesUtilisateur donnees;
    std::string fichier;
    {
        // This window serves to learn the path and to have the folder created before the file is
        // written.
        TForm1 Form1;
        fichier = FichierPreferences(Form1);
    }
    test::EcritOctets(fichier, octets.toStdString());
    TForm1 Form1;
    QVERIFY(OuvreSurLesDossiers(Form1, reponses, corrigible));
}

void PreferencesTest::failedSavesAppendErrorLinesAndStillSetBrowseRoots()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    // The folder is created at start only, so every save now fails.
    std::filesystem::remove_all(Form1.dossierAppData());
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditReponses")->setDirectory(QStringLiteral("/courriel/Réponses"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(QStringLiteral("/travail/Corrigible"));
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();
    // The second click shows that each failure adds its own line instead of replacing the last
    // one.
    test::Controle<QPushButton>(Form1, "ButtonEnregistrerCheminsDossiers")->click();

    // The line gives the cause and what to do.
    const QString erreur = QStringLiteral("ERREUR à l'enregistrement du fichier \"")
        + test::Texte(FichierPreferences(Form1))
        + QStringLiteral("\" : le dossier n'existe pas (ou plus) ; choisissez un dossier existant, puis recommencez.");
    const QStringList lignes = test::LignesMemo(test::Controle<QPlainTextEdit>(Form1, "MemoDossiers"));
    // The usual 24 lines plus one per failed save.
    QCOMPARE(lignes.size(), 26);
    QCOMPARE(lignes[15], QStringLiteral("MESSAGES ÉVENTUELS"));
    QCOMPARE(lignes.mid(16, 8), QStringList(8, QString()));
    QCOMPARE(lignes.mid(24), QStringList({erreur, erreur}));
    // A failed save does not create the folder again.
    QVERIFY(!std::filesystem::exists(Form1.dossierAppData()));

    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->rootDir(),
        QStringLiteral("/courriel/Réponses"));
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditADepouiller")->rootDir(),
        QStringLiteral("/travail/Corrigible"));
    // Nothing was typed in this field, so browsing starts from its root.
    QCOMPARE(test::Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->dossierDeDepart(),
        QStringLiteral("/courriel/Réponses"));
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), test::Controle<QWidget>(Form1, "TabSheetDossiers"));
}

// Defines the runner declared in outils.h; main adds its number of failures to those of the other
// classes.
int test::LanceTestsPreferences(int argc, char** argv)
{
    PreferencesTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "preferences_test.moc"
