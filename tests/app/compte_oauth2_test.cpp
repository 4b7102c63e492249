// SPDX-License-Identifier: GPL-3.0-or-later
// Page 3's account form signing in by the provider's page: glewlwyd as the
// provider (TALVORIN_GLEWLWYD), the test Dovecot checking its tokens
// (TALVORIN_DOVECOT), the session's gnome-keyring, and navigue.py as the
// browser the form opens.
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "outils.h"
#include "tdirectoryedit.h"
#include "tform1.h"
#include "trousseau/trousseau.h"
#include "workflow/oauth2.h"

namespace {

namespace fs = std::filesystem;

// Returns only the first whitespace-delimited word of the file, which drops the line end after a
// port number. A file that cannot be read gives an empty string and no error, so the address built
// from it would simply lack its port.
std::string Lis(const fs::path& fichier)
{
    std::string texte;
    std::ifstream(fichier) >> texte;
    return texte;
}

}  // namespace

// Stands for the system browser: each address the form opens is handed to
// navigue.py, which signs in on glewlwyd and comes back to the form's port.
class Navigateur : public QObject {
    Q_OBJECT

public:
    explicit Navigateur(QString glewlwyd) : glewlwyd_(std::move(glewlwyd)) {}

    // Counts each address handed over, even while `ferme` is set; the test sets it back to 0
    // between its two parts.
    int ouvertures = 0;
    // A browser the user closed: the page never comes back.
    bool ferme = false;

public slots:
    // Has to stay a slot with this name, because setUrlHandler finds it by the text "ouvre". It
    // starts the script and returns at once: the form must get back to its event loop to receive
    // the browser's return. The process is a child of this object, so it outlives the call.
    void ouvre(const QUrl& adresse)
    {
        ++ouvertures;
        if (ferme)
            return;
        auto* processus = new QProcess(this);
        processus->start(QStringLiteral("python3"),
            {QStringLiteral(TALVORIN_TESTS_DIR "/oauth2/navigue.py"), glewlwyd_, QStringLiteral("autorise"),
                QString::fromUtf8(adresse.toEncoded())});
    }

private:
    QString glewlwyd_;
};

// One long scenario on a single form, where each step relies on what the one before left in the
// keyring. A cancelled sign-in leaves nothing there, the first collection stores an authorization,
// the second uses it without a page, and the third replaces it after it was revoked.
class CompteOAuth2Test : public QObject {
    Q_OBJECT

private slots:
    void signsInByTheProvidersPageRefreshesAndAsksAgainOnceRevoked();
};

void CompteOAuth2Test::signsInByTheProvidersPageRefreshesAndAsksAgainOnceRevoked()
{
    const char* glewlwyd = std::getenv("TALVORIN_GLEWLWYD");
    const char* dovecot = std::getenv("TALVORIN_DOVECOT");
    // Both servers are needed, and a null pointer must not reach fs::path below, so the test is
    // skipped when either variable is unset.
    if (!glewlwyd || !dovecot)
        QSKIP("no test servers (TALVORIN_GLEWLWYD, TALVORIN_DOVECOT)");
    const std::string imaps = Lis(fs::path(dovecot) / "ports");
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire corrigible;
    const std::string autorites = donnees.dossier() / "autorites.crt";
    // The form has a single authority field while the scenario reaches two TLS servers, so both
    // certificates go into one file.
    test::EcritOctets(autorites,
        test::LitOctets(fs::path(dovecot) / "autorite.crt") + test::LitOctets(fs::path(glewlwyd) / "autorite.crt"));
    const std::string urlGlewlwyd = "https://localhost:" + Lis(fs::path(glewlwyd) / "port");
    const char* donneesUtilisateur = std::getenv("XDG_DATA_HOME");
    QVERIFY(donneesUtilisateur);
    fs::create_directories(fs::path(donneesUtilisateur) / "talvorin");
    test::EcritOctets(fs::path(donneesUtilisateur) / "talvorin" / "Fournisseurs.xml",
        "<clientConfig><emailProvider><domain>exemple.localhost</domain><displayName>Fournisseur de test"
        "</displayName><incomingServer type=\"imap\"><hostname>localhost</hostname><port>"
            + imaps
            + "</port><socketType>SSL</socketType><username>%EMAILLOCALPART%</username>"
              "<authentication>OAuth2</authentication></incomingServer><sansMotDePasse/><oAuth2><authURL>"
            + urlGlewlwyd + "/api/oidc/auth</authURL><tokenURL>" + urlGlewlwyd
            + "/api/oidc/token</tokenURL><scope>imap</scope><portRetour>" + Lis(fs::path(glewlwyd) / "port-retour")
            + "</portRetour><sasl>XOAUTH2</sasl><clientId>talvorin</clientId></oAuth2></emailProvider>"
              "</clientConfig>");
    Navigateur navigateur(QString::fromUtf8(glewlwyd));
    // The handler holds for the whole application and for every https address, until it is unset
    // at the end of the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &navigateur, "ouvre");

    TForm1 Form1;
    Form1.show();
    Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetImportation"));
    test::Controle<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")
        ->setDirectory(test::Texte(corrigible.chemin().string()));
    test::Controle<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    auto* adresse = test::Controle<QLineEdit>(Form1, "EditAdresse");
    // Typed key by key and ended with Return, because setText would emit neither textEdited nor
    // editingFinished.
    QTest::keyClicks(adresse, QStringLiteral("jeanne@exemple.localhost"));
    QTest::keyClick(adresse, Qt::Key_Return);
    QCOMPARE(test::Controle<QLineEdit>(Form1, "EditServeur")->text(), QStringLiteral("localhost"));
    QCOMPARE(test::Controle<QLineEdit>(Form1, "EditUtilisateur")->text(), QStringLiteral("jeanne"));
    QVERIFY(test::Controle(Form1, "ButtonConnexionFournisseur")->isVisible());
    QVERIFY(!test::Controle(Form1, "EditMotDePasse")->isEnabled());
    test::Controle<QLineEdit>(Form1, "EditAutorite")->setText(QString::fromStdString(autorites));
    auto* collecter = test::Controle<QPushButton>(Form1, "ButtonCollecterCourrier");
    auto* memo = test::Controle<QPlainTextEdit>(Form1, "MemoDepouillement");
    auto* connexion = test::Controle<QLabel>(Form1, "LabelConnexion");
    // Built from the user, server and port the form ends up with. It has to equal the key the form
    // stores under, or the later reads would find nothing.
    const std::string cle = workflow::CleAutorisation("jeanne@localhost:" + imaps);

    // The browser closed, the user clicks "Annuler": the wait stops there.
    navigateur.ferme = true;
    QTimer annulation;
    // The click on ButtonConnexionFournisseur returns only once the wait is over, so "Annuler" has
    // to be pressed from a timer run by the event loop inside that wait. A tick that finds no
    // visible progress dialog does nothing, and the next one tries again 200 ms later.
    connect(&annulation, &QTimer::timeout, [] {
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            if (auto* dialogue = qobject_cast<QProgressDialog*>(fenetre); dialogue && dialogue->isVisible())
                if (auto* annuler = dialogue->findChild<QPushButton*>())
                    annuler->click();
    });
    annulation.start(200);
    test::Controle<QPushButton>(Form1, "ButtonConnexionFournisseur")->click();
    annulation.stop();
    QCOMPARE(navigateur.ouvertures, 1);
    QCOMPARE(connexion->text(), QStringLiteral("Connexion par la page du fournisseur annulée."));
    QCOMPARE(trousseau::LisMotDePasse(cle).etat, trousseau::Etat::Absent);
    navigateur.ferme = false;
    navigateur.ouvertures = 0;
    // Runs one collection and returns only the lines it added to the memo: with 10 lines before
    // and 14 after, the last 4. This holds as long as the form appends to the memo without
    // clearing it.
    const auto collecte = [&] {
        const qsizetype avant = test::LignesMemo(memo).size();
        Form1.PageControlPrincipal->setCurrentWidget(test::Controle(Form1, "TabSheetImportation"));
        collecter->click();
        return test::LignesMemo(memo).mid(avant).join(u'\n');
    };

    // No authorization yet: the provider's page opens, then the collection.
    QString rapport = collecte();
    QVERIFY2(rapport.contains(QStringLiteral("courriel(s) collecté(s)")), qPrintable(rapport));
    QCOMPARE(navigateur.ouvertures, 1);
    QVERIFY2(connexion->text().contains(QStringLiteral("Autorisation enregistrée dans le trousseau")),
        qPrintable(connexion->text()));
    // Kept until the end of the test, to be compared with the secret stored after the revocation.
    // It must not show up in the report the user reads.
    const trousseau::Lecture gardee = trousseau::LisMotDePasse(cle);
    QCOMPARE(gardee.etat, trousseau::Etat::Fait);
    QVERIFY(!rapport.contains(QString::fromStdString(gardee.motDePasse)));

    // The access token expired: the refresh token gives another, no page.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    rapport = collecte();
    QVERIFY2(rapport.contains(QStringLiteral("courriel(s) collecté(s)")), qPrintable(rapport));
    // The counter was not reset since the first collection, so a 1 here means that no second page
    // opened.
    QCOMPARE(navigateur.ouvertures, 1);

    // Revoked: one sentence, the page once more, and the collection.
    QCOMPARE(QProcess::execute(QStringLiteral("python3"),
                 {QStringLiteral(TALVORIN_TESTS_DIR "/oauth2/navigue.py"), QString::fromUtf8(glewlwyd),
                     QStringLiteral("revoque"), QString::fromStdString(trousseau::LisMotDePasse(cle).motDePasse)}),
        0);
    // Lets the access token already in hand lapse, so that the collection has to turn to the
    // revoked authorization and find it refused.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    rapport = collecte();
    QVERIFY2(rapport.contains(QStringLiteral("courriel(s) collecté(s)")), qPrintable(rapport));
    QCOMPARE(navigateur.ouvertures, 2);
    // The new sign-in must have overwritten the old secret under the same key.
    QVERIFY(trousseau::LisMotDePasse(cle).motDePasse != gardee.motDePasse);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

namespace test {

// Needs a QApplication already built by the caller. Returns 0 when no test failed, which includes
// a skipped one.
int LanceTestsCompteOAuth2(int argc, char** argv)
{
    CompteOAuth2Test tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "compte_oauth2_test.moc"
