// SPDX-License-Identifier: GPL-3.0-or-later
// Page 3's mail account form: the source choice, the providers, the
// settings kept from one start to the next without the password, and a
// collection through it from the test Dovecot.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "outils.h"
#include "tdirectoryedit.h"
#include "tform1.h"
#include "trousseau/trousseau.h"
#include "workflow/collecte.h"

namespace {

// These tests drive the mail account page of TForm1 as a user would, through controls looked up by
// object name. C fetches a control from a window, and Choisit picks an entry in a list as a click
// would. The three tests go from showing and hiding fields, to the values a provider fills in, to
// what one window leaves on disk for the next. Each test declares its own user data before its
// first window, so the data is in place when the window is built and outlives it.
template <class Type = QWidget> Type* C(const TForm1& Form1, const char* nom)
{
    return test::Controle<Type>(Form1, nom);
}

void Choisit(QComboBox* liste, const QString& texte)
{
    // The start of the entry is enough, so a test need not copy the whole caption; no match gives
    // -1.
    const int index = liste->findText(texte, Qt::MatchStartsWith);
    QVERIFY(index >= 0);
    liste->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so it is emitted by hand for the slots connected to it.
    emit liste->activated(index);
}

// Every file under a folder with its bytes, by relative path.
std::map<std::string, std::string> Contenu(const std::filesystem::path& dossier)
{
    std::map<std::string, std::string> contenu;
    for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier))
        if (entree.is_regular_file())
            contenu[std::filesystem::relative(entree.path(), dossier).string()]
                = test::LitOctets(entree.path().string());
    return contenu;
}

// The lines page 4 added since it held `avant` of them.
QStringList LignesAjoutees(const TForm1& Form1, qsizetype avant)
{
    return test::LignesMemo(C<QPlainTextEdit>(Form1, "MemoDepouillement")).mid(avant);
}

}  // namespace

class CompteCourrierTest : public QObject {
    Q_OBJECT

private slots:
    void sourceChoiceShowsTheFolderFieldOrTheAccountForm();
    void addressFillsTheSettingsAndSaysHowTheProviderSignsIn();
    void everyControlIsNamedByItsLabel();
    void settingsComeBackWithoutThePasswordAndPreferencesUntouched();
    void listsAndCollectsFromTheTestServerOnceItsAuthorityIsNamed();
    void keepsOnlyAPasswordTheServerTook();
};

void CompteCourrierTest::sourceChoiceShowsTheFolderFieldOrTheAccountForm()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    // isVisible() is true only when the parents are visible too, so the window must be shown and
    // this page be the current one before the checks.
    Form1.PageControlPrincipal->setCurrentWidget(C(Form1, "TabSheetImportation"));
    QVERIFY(C<QRadioButton>(Form1, "RadioButtonDossierDisque")->isChecked());
    QVERIFY(C(Form1, "DirectoryEditACollecter")->isVisible());
    QVERIFY(!C(Form1, "CompteCourrier")->isVisible());

    C<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    QVERIFY(!C(Form1, "DirectoryEditACollecter")->isVisible());
    QVERIFY(C(Form1, "CompteCourrier")->isVisible());
    QVERIFY(C(Form1, "ButtonCollecterCourrier")->isVisible());

    C<QRadioButton>(Form1, "RadioButtonDossierDisque")->click();
    QVERIFY(C(Form1, "DirectoryEditACollecter")->isVisible());
    QVERIFY(!C(Form1, "CompteCourrier")->isVisible());
}

// The address typed and Enter: the table fills the server, port, security
// and user name, and the form says how the provider takes a sign-in.
void CompteCourrierTest::addressFillsTheSettingsAndSaysHowTheProviderSignsIn()
{
    struct Cas {
        QString adresse;
        QString serveur;
        QString utilisateur;
        // What the note beside the form must hold; empty: no note at all.
        QStringList avis;
        bool motDePasse;
    };
    const QList<Cas> cas{
        {QStringLiteral("jeanne.dupont@orange.fr"), QStringLiteral("imap.orange.fr"),
            QStringLiteral("jeanne.dupont@orange.fr"), {QStringLiteral("Fournisseur reconnu : Orange")}, true},
        {QStringLiteral("jeanne@free.fr"), QStringLiteral("imap.free.fr"), QStringLiteral("jeanne"),
            {QStringLiteral("Free")}, true},
        {QStringLiteral("jeanne@gmail.com"), QStringLiteral("imap.gmail.com"), QStringLiteral("jeanne@gmail.com"),
            {QStringLiteral("mot de passe d'application"), QStringLiteral("https://myaccount.google.com/apppasswords"),
                QStringLiteral("pas enregistrée auprès de Gmail")},
            true},
        {QStringLiteral("Jeanne@Yahoo.fr"), QStringLiteral("imap.mail.yahoo.com"), QStringLiteral("Jeanne@Yahoo.fr"),
            {QStringLiteral("mot de passe d'application")}, true},
        {QStringLiteral("jeanne@icloud.com"), QStringLiteral("imap.mail.me.com"), QStringLiteral("jeanne"),
            {QStringLiteral("mot de passe d'application")}, true},
        {QStringLiteral("jeanne@hotmail.fr"), QStringLiteral("outlook.office365.com"),
            QStringLiteral("jeanne@hotmail.fr"),
            {QStringLiteral("n'accepte aucun mot de passe"), QStringLiteral("ne peut pas être collecté"),
                QStringLiteral("pas enregistrée auprès d'Outlook.com,")},
            false},
        // Not in the table: the domain's autoconfig file is asked for (the
        // loopback refuses it), then the fields stay as they are.
        {QStringLiteral("jeanne@inconnu.localhost"), QStringLiteral("outlook.office365.com"),
            QStringLiteral("jeanne@hotmail.fr"), {QStringLiteral("Aucun réglage connu pour inconnu.localhost")}, true},
    };
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    Form1.PageControlPrincipal->setCurrentWidget(C(Form1, "TabSheetImportation"));
    C<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    auto* adresse = C<QLineEdit>(Form1, "EditAdresse");
    auto* serveur = C<QLineEdit>(Form1, "EditServeur");
    auto* port = C<QSpinBox>(Form1, "SpinBoxPort");
    auto* securite = C<QComboBox>(Form1, "ComboBoxSecurite");
    auto* avis = C<QLabel>(Form1, "LabelFournisseurTrouve");
    for (const Cas& un : cas) {
        adresse->clear();
        QTest::keyClicks(adresse, un.adresse);
        QTest::keyClick(adresse, Qt::Key_Return);
        QCOMPARE(serveur->text(), un.serveur);
        QCOMPARE(port->value(), 993);
        QCOMPARE(securite->currentIndex(), 0);
        QCOMPARE(C<QLineEdit>(Form1, "EditUtilisateur")->text(), un.utilisateur);
        QVERIFY(avis->isVisible());
        for (const QString& phrase : un.avis)
            QVERIFY2(avis->text().contains(phrase), qPrintable(un.adresse + " : " + avis->text()));
        QCOMPARE(C(Form1, "EditMotDePasse")->isEnabled(), un.motDePasse);
        // This build has no client identifier: no sign-in that cannot succeed.
        QVERIFY(!C(Form1, "ButtonConnexionFournisseur")->isVisible());
    }
    // Everything stays editable; the other security's usual port follows it,
    // a port of the user's own stays.
    Choisit(securite, QStringLiteral("STARTTLS"));
    QCOMPARE(port->value(), 143);
    serveur->setText(QStringLiteral("mail.asso.fr"));
    port->setValue(1143);
    Choisit(securite, QStringLiteral("SSL/TLS"));
    QCOMPARE(port->value(), 1143);
    QCOMPARE(serveur->text(), QStringLiteral("mail.asso.fr"));
}

// What a screen reader hears: each control by its label, a combo box too,
// never by the value it shows.
void CompteCourrierTest::everyControlIsNamedByItsLabel()
{
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    const QList<std::pair<const char*, QString>> attendus{
        {"EditAdresse", QStringLiteral("Adresse électronique")},
        {"EditServeur", QStringLiteral("Serveur")},
        {"SpinBoxPort", QStringLiteral("Port")},
        {"ComboBoxSecurite", QStringLiteral("Sécurité")},
        {"EditAutorite", QStringLiteral("Autorité de certification")},
        {"EditUtilisateur", QStringLiteral("Nom d'utilisateur")},
        {"EditMotDePasse", QStringLiteral("Mot de passe")},
        {"CheckBoxMemoriser", QStringLiteral("Mémoriser le mot de passe dans le trousseau")},
        {"ButtonConnexionFournisseur", QStringLiteral("Se connecter par la page du fournisseur")},
        {"ButtonListerDossiers", QStringLiteral("Lister les dossiers du compte")},
        {"ComboBoxDossier", QStringLiteral("Dossier du compte")},
    };
    for (const auto& [nom, libelle] : attendus) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(C(Form1, nom));
        QVERIFY(interface);
        QCOMPARE(interface->text(QAccessible::Name).remove(u'&'), libelle);
    }
}

// The collection is refused by the closed port of the loopback: it still
// saves the settings, says beside the form that the server does not answer,
// reports it on page 4 too, and says there is no keyring (this test runs
// without a D-Bus session).
void CompteCourrierTest::settingsComeBackWithoutThePasswordAndPreferencesUntouched()
{
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire corrigible;
    const QString motDePasse = QStringLiteral("s3cret-Qui-Reste");
    std::string preferences;
    {
        TForm1 Form1;
        preferences = Form1.dossierAppData() + "Préférences.txt";
        test::EcritOctets(preferences, "/srv/reponses\n/srv/corrigible\n");
        C<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")->setDirectory(test::Texte(corrigible.chemin().string()));
        C<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
        C<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("127.0.0.1"));
        C<QSpinBox>(Form1, "SpinBoxPort")->setValue(1);
        Choisit(C<QComboBox>(Form1, "ComboBoxSecurite"), QStringLiteral("STARTTLS"));
        C<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne@exemple.fr"));
        C<QLineEdit>(Form1, "EditMotDePasse")->setText(motDePasse);
        C<QCheckBox>(Form1, "CheckBoxMemoriser")->setChecked(true);
        C<QComboBox>(Form1, "ComboBoxDossier")->setCurrentText(QStringLiteral("Réponses/2026"));
        C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();

        // Page 3 stays in front, where the account is mended.
        QCOMPARE(Form1.PageControlPrincipal->currentWidget(), C(Form1, "TabSheetImportation"));
        const QString pourquoi = C<QLabel>(Form1, "LabelEtatCompte")->text();
        QVERIFY2(pourquoi.startsWith(QStringLiteral("Le serveur « 127.0.0.1 » ne répond pas sur le port 1 :")),
            qPrintable(pourquoi));
        QVERIFY(!C<QLabel>(Form1, "LabelEtatCompte")->isHidden());
        const QString rapport = C<QPlainTextEdit>(Form1, "MemoDepouillement")->toPlainText();
        QVERIFY2(rapport.contains(QStringLiteral("127.0.0.1")), qPrintable(rapport));
        // The account's folder and the working folder are named before why
        // nothing was collected.
        const QStringList lignes = test::LignesMemo(C<QPlainTextEdit>(Form1, "MemoDepouillement"));
        QCOMPARE(lignes.value(lignes.size() - 2),
            QStringLiteral("Collecte du dossier « Réponses/2026 » du compte « jeanne@exemple.fr@127.0.0.1:1 » dans « ")
                + test::Texte(corrigible.chemin().string()) + QStringLiteral(" » :"));
        QCOMPARE(lignes.last(), pourquoi);
        QVERIFY(!rapport.contains(motDePasse));
        QVERIFY(!C<QLabel>(Form1, "LabelTrousseau")->isHidden());
        QVERIFY(!C<QCheckBox>(Form1, "CheckBoxMemoriser")->isEnabled());
    }
    const std::string compte
        = test::LitOctets(std::filesystem::path(preferences).parent_path() / "Compte de messagerie.txt");
    QVERIFY(compte.find("127.0.0.1") != std::string::npos);
    QVERIFY(compte.find(motDePasse.toStdString()) == std::string::npos);
    QCOMPARE(test::LitOctets(preferences), std::string("/srv/reponses\n/srv/corrigible\n"));

    TForm1 Form1;
    QVERIFY(C<QRadioButton>(Form1, "RadioButtonCompteImap")->isChecked());
    QCOMPARE(C<QLineEdit>(Form1, "EditServeur")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(C<QSpinBox>(Form1, "SpinBoxPort")->value(), 1);
    QCOMPARE(C<QComboBox>(Form1, "ComboBoxSecurite")->currentIndex(), 1);
    QCOMPARE(C<QLineEdit>(Form1, "EditUtilisateur")->text(), QStringLiteral("jeanne@exemple.fr"));
    QCOMPARE(C<QComboBox>(Form1, "ComboBoxDossier")->currentText(), QStringLiteral("Réponses/2026"));
    QCOMPARE(C<QLineEdit>(Form1, "EditMotDePasse")->text(), QString());

    // Back to the disk: the next start shows the source used last.
    C<QRadioButton>(Form1, "RadioButtonDossierDisque")->click();
    C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    TForm1 suivante;
    QVERIFY(C<QRadioButton>(suivante, "RadioButtonDossierDisque")->isChecked());
    QCOMPARE(C<QLineEdit>(suivante, "EditServeur")->text(), QStringLiteral("127.0.0.1"));
}

// The server started for the tests (TALVORIN_DOVECOT) signs its certificate
// with an authority of its own: the system's authorities refuse it, the one
// named in the form makes the folder list and the collection work, and the
// setting comes back at the next start.
void CompteCourrierTest::listsAndCollectsFromTheTestServerOnceItsAuthorityIsNamed()
{
    const char* serveurs = std::getenv("TALVORIN_DOVECOT");
    if (!serveurs)
        QSKIP("no test server (TALVORIN_DOVECOT)");
    const std::filesystem::path serveur = std::filesystem::path(serveurs) / "principal";
    unsigned port = 0;
    std::ifstream(serveur / "ports") >> port;
    QVERIFY(port != 0);
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire corrigible;
    const QString autorite = test::Texte((serveur / "autorite.crt").string());
    {
        TForm1 Form1;
        Form1.show();
        Form1.PageControlPrincipal->setCurrentWidget(C(Form1, "TabSheetImportation"));
        C<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")->setDirectory(test::Texte(corrigible.chemin().string()));
        C<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
        C<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("localhost"));
        C<QSpinBox>(Form1, "SpinBoxPort")->setValue(static_cast<int>(port));
        C<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne"));
        QTest::keyClicks(C<QLineEdit>(Form1, "EditMotDePasse"), QStringLiteral("secret-de-test"));
        auto* dossiers = C<QComboBox>(Form1, "ComboBoxDossier");
        auto* lister = C<QPushButton>(Form1, "ButtonListerDossiers");
        auto* avis = C<QLabel>(Form1, "LabelDossiers");

        // Enter in the password field lists the folders.
        QTest::keyClick(C<QLineEdit>(Form1, "EditMotDePasse"), Qt::Key_Return);
        QVERIFY2(avis->text().contains(QStringLiteral("aucune autorité reconnue")), qPrintable(avis->text()));
        QCOMPARE(dossiers->count(), 1);

        C<QLineEdit>(Form1, "EditAutorite")->setText(autorite);
        lister->click();
        QCOMPARE(avis->text(), QString());
        for (const QString& nom :
            {QStringLiteral("INBOX"), QStringLiteral("Réponses"), QStringLiteral("Réponses/2024")})
            QVERIFY2(dossiers->findText(nom) >= 0, qPrintable(nom));
        QCOMPARE(dossiers->currentText(), QStringLiteral("INBOX"));
        // Reached, the account is kept at once, its authority with it.
        const std::string reglages = test::LitOctets(Form1.dossierAppData() + "Compte de messagerie.txt");
        QVERIFY2(reglages.find("autorite=" + autorite.toStdString() + "\n") != std::string::npos, reglages.c_str());
        Choisit(dossiers, QStringLiteral("Réponses/2024"));

        const qsizetype avant = test::LignesMemo(C<QPlainTextEdit>(Form1, "MemoDepouillement")).size();
        C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
        QCOMPARE(Form1.PageControlPrincipal->currentWidget(), C(Form1, "TabSheetDepouillement"));
        // The report of a disk folder, the file named as the local copy names it.
        const QString dossierCorrigible = test::Texte(corrigible.chemin().string());
        const QStringList attendues{
            QStringLiteral("Collecte du dossier « Réponses/2024 » du compte « jeanne@localhost:%1 » dans « %2 » :")
                .arg(port)
                .arg(dossierCorrigible),
            QStringLiteral("Dossier créé: \"%1/Toulouse 02\".").arg(dossierCorrigible),
            QStringLiteral("2 courriel(s) collecté(s)."),
            QStringLiteral("« cur/3.eml » : aucun champ de questionnaire (-| … |-), message laissé de côté."),
            QStringLiteral("Bilan : 3 messages lus : 2 réponses classées maintenant ; 1 laissé de côté."),
        };
        QCOMPARE(LignesAjoutees(Form1, avant), attendues);
    }
    const test::DossierTemporaire surDisque;
    workflow::Collecte(test::Fixture("cli/courrier"), surDisque.chemin().string());
    const auto attendu = Contenu(surDisque.chemin());
    QVERIFY(!attendu.empty());
    QCOMPARE(Contenu(corrigible.chemin()), attendu);

    TForm1 Form1;
    QCOMPARE(C<QLineEdit>(Form1, "EditAutorite")->text(), autorite);
}

// Run in a session of its own with an unlocked keyring, against the test
// server: a password refused, by the folders' listing or by a collection,
// never reaches the keyring, nor does it replace the one kept; the one the
// server takes is kept then.
void CompteCourrierTest::keepsOnlyAPasswordTheServerTook()
{
    const char* serveurs = std::getenv("TALVORIN_DOVECOT");
    if (!serveurs)
        QSKIP("no test server (TALVORIN_DOVECOT)");
    if (!trousseau::Disponible())
        QSKIP("no keyring");
    const std::filesystem::path serveur = std::filesystem::path(serveurs) / "principal";
    unsigned port = 0;
    std::ifstream(serveur / "ports") >> port;
    QVERIFY(port != 0);
    const std::string cle = "jeanne@localhost:" + std::to_string(port);
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire corrigible;
    TForm1 Form1;
    Form1.show();
    Form1.PageControlPrincipal->setCurrentWidget(C(Form1, "TabSheetImportation"));
    C<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")->setDirectory(test::Texte(corrigible.chemin().string()));
    C<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    C<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("localhost"));
    C<QSpinBox>(Form1, "SpinBoxPort")->setValue(static_cast<int>(port));
    C<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne"));
    C<QLineEdit>(Form1, "EditAutorite")->setText(test::Texte((serveur / "autorite.crt").string()));
    auto* memoriser = C<QCheckBox>(Form1, "CheckBoxMemoriser");
    QVERIFY(memoriser->isEnabled());
    memoriser->setChecked(true);
    auto* motDePasse = C<QLineEdit>(Form1, "EditMotDePasse");
    auto* avis = C<QLabel>(Form1, "LabelDossiers");

    motDePasse->setText(QStringLiteral("pas-le-bon"));
    C<QPushButton>(Form1, "ButtonListerDossiers")->click();
    QVERIFY(!avis->text().isEmpty());
    QVERIFY(!trousseau::MotDePasseEnregistre(cle));
    C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), C(Form1, "TabSheetImportation"));
    QVERIFY(!trousseau::MotDePasseEnregistre(cle));

    motDePasse->setText(QStringLiteral("secret-de-test"));
    C<QPushButton>(Form1, "ButtonListerDossiers")->click();
    QCOMPARE(avis->text(), QString());
    QCOMPARE(trousseau::LisMotDePasse(cle).motDePasse, std::string("secret-de-test"));
    QVERIFY(memoriser->isEnabled());

    // A wrong one typed over the one kept: refused, the kept one stays.
    Form1.PageControlPrincipal->setCurrentWidget(C(Form1, "TabSheetImportation"));
    motDePasse->setText(QStringLiteral("pas-le-bon"));
    C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), C(Form1, "TabSheetImportation"));
    QCOMPARE(trousseau::LisMotDePasse(cle).motDePasse, std::string("secret-de-test"));
    QCOMPARE(trousseau::EffaceMotDePasse(cle), trousseau::Etat::Fait);

    // Taken by a collection: kept then.
    motDePasse->setText(QStringLiteral("secret-de-test"));
    C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    QCOMPARE(Form1.PageControlPrincipal->currentWidget(), C(Form1, "TabSheetDepouillement"));
    QCOMPARE(trousseau::LisMotDePasse(cle).motDePasse, std::string("secret-de-test"));
    QCOMPARE(trousseau::EffaceMotDePasse(cle), trousseau::Etat::Fait);
}

namespace test {

// The result is that of qExec: 0 when the tests pass.
int LanceTestsCompteCourrier(int argc, char** argv)
{
    CompteCourrierTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "compte_courrier_test.moc"
