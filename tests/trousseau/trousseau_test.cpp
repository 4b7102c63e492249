// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring through a real Secret Service: avec-trousseau.sh runs the
// Trousseau tests in a D-Bus session of their own with gnome-keyring
// unlocked; TrousseauAbsent runs where no session bus can be reached.
#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMap>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "trousseau/trousseau.h"

namespace {

// The labels of the Secret Service's entries filed under these attributes,
// as the keyring's own window shows them.
QStringList Labels(const QString& service, const std::string& compte)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QString secrets = QStringLiteral("org.freedesktop.secrets");
    QDBusMessage question = QDBusMessage::createMethodCall(secrets, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    question << QVariant::fromValue(QMap<QString, QString>{
        {QStringLiteral("server"), service}, {QStringLiteral("user"), QString::fromStdString(compte)}});
    QStringList labels;
    for (const QVariant& elements : bus.call(question).arguments()) {
        for (const QDBusObjectPath& element : qdbus_cast<QList<QDBusObjectPath>>(elements)) {
            QDBusMessage propriete = QDBusMessage::createMethodCall(
                secrets, element.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            propriete << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label");
            const QList<QVariant> reponse = bus.call(propriete).arguments();
            if (!reponse.isEmpty())
                labels << qdbus_cast<QDBusVariant>(reponse.first()).variant().toString();
        }
    }
    return labels;
}

// An entry as every one was kept before accounts were named in the labels.
void EnregistreSousLAncienLabel(const std::string& compte, const std::string& motDePasse)
{
    QKeychain::WritePasswordJob tache(QStringLiteral("Talvorin"));
    tache.setAutoDelete(false);
    tache.setKey(QString::fromStdString(compte));
    tache.setTextData(QString::fromStdString(motDePasse));
    QEventLoop boucle;
    QObject::connect(&tache, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
    tache.start();
    boucle.exec();
    ASSERT_EQ(tache.error(), QKeychain::NoError) << tache.errorString().toStdString();
}

TEST(Trousseau, KeepsReadsAndForgetsAPassword)
{
    const std::string compte = "jeanne@imap.exemple.fr:993";
    const std::string motDePasse = "s\xc3\xa9same \"ouvre\"-toi";
    EXPECT_TRUE(trousseau::Disponible());
    EXPECT_EQ(trousseau::LisMotDePasse(compte).etat, trousseau::Etat::Absent);
    EXPECT_FALSE(trousseau::MotDePasseEnregistre(compte));
    ASSERT_EQ(trousseau::EnregistreMotDePasse(compte, motDePasse), trousseau::Etat::Fait);
    EXPECT_TRUE(trousseau::MotDePasseEnregistre(compte));
    EXPECT_FALSE(trousseau::MotDePasseEnregistre("jeanne@imap.exemple.fr:143"));
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(compte);
    EXPECT_EQ(lecture.etat, trousseau::Etat::Fait);
    EXPECT_EQ(lecture.motDePasse, motDePasse);
    EXPECT_EQ(trousseau::LisMotDePasse("jeanne@imap.exemple.fr:143").etat, trousseau::Etat::Absent);
    EXPECT_EQ(trousseau::EffaceMotDePasse(compte), trousseau::Etat::Fait);
    EXPECT_EQ(trousseau::LisMotDePasse(compte).etat, trousseau::Etat::Absent);
    EXPECT_FALSE(trousseau::MotDePasseEnregistre(compte));
}

TEST(Trousseau, NamesTheAccountInTheEntrysLabel)
{
    int argc = 1;
    char nom[] = "trousseau";
    char* argv[] = {nom, nullptr};
    const QCoreApplication application(argc, argv);
    const std::string compte = "jeanne@imap.example.fr:993";
    const QString label = QStringLiteral("Talvorin \u2014 jeanne@imap.example.fr:993");
    ASSERT_EQ(trousseau::EnregistreMotDePasse(compte, "un"), trousseau::Etat::Fait);
    EXPECT_EQ(Labels(label, compte), QStringList{label});
    // Kept again: the same entry, not a second one.
    ASSERT_EQ(trousseau::EnregistreMotDePasse(compte, "deux"), trousseau::Etat::Fait);
    EXPECT_EQ(Labels(label, compte), QStringList{label});
    EXPECT_EQ(trousseau::LisMotDePasse(compte).motDePasse, "deux");
    EXPECT_EQ(trousseau::EffaceMotDePasse(compte), trousseau::Etat::Fait);
    EXPECT_TRUE(Labels(label, compte).isEmpty());
}

// An entry of before, labelled "Talvorin" alone, is found, read, and moved
// to its own label at its first reading; kept again or forgotten, the old
// one goes too, never left behind to be read back.
TEST(Trousseau, FindsAndMovesAnEntryOfBefore)
{
    int argc = 1;
    char nom[] = "trousseau";
    char* argv[] = {nom, nullptr};
    const QCoreApplication application(argc, argv);
    const QString ancien = QStringLiteral("Talvorin");
    const std::string lue = "paul@imap.example.fr:993";
    ASSERT_NO_FATAL_FAILURE(EnregistreSousLAncienLabel(lue, "ancien"));
    EXPECT_TRUE(trousseau::MotDePasseEnregistre(lue));
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(lue);
    EXPECT_EQ(lecture.etat, trousseau::Etat::Fait);
    EXPECT_EQ(lecture.motDePasse, "ancien");
    EXPECT_TRUE(Labels(ancien, lue).isEmpty());
    EXPECT_EQ(Labels(QStringLiteral("Talvorin \u2014 paul@imap.example.fr:993"), lue).size(), 1);
    EXPECT_EQ(trousseau::LisMotDePasse(lue).motDePasse, "ancien");
    EXPECT_EQ(trousseau::EffaceMotDePasse(lue), trousseau::Etat::Fait);

    const std::string remplacee = "luc@imap.example.fr:993";
    ASSERT_NO_FATAL_FAILURE(EnregistreSousLAncienLabel(remplacee, "ancien"));
    ASSERT_EQ(trousseau::EnregistreMotDePasse(remplacee, "nouveau"), trousseau::Etat::Fait);
    EXPECT_TRUE(Labels(ancien, remplacee).isEmpty());
    EXPECT_EQ(trousseau::LisMotDePasse(remplacee).motDePasse, "nouveau");
    EXPECT_EQ(trousseau::EffaceMotDePasse(remplacee), trousseau::Etat::Fait);

    const std::string oubliee = "marc@imap.example.fr:993";
    ASSERT_NO_FATAL_FAILURE(EnregistreSousLAncienLabel(oubliee, "ancien"));
    EXPECT_EQ(trousseau::EffaceMotDePasse(oubliee), trousseau::Etat::Fait);
    EXPECT_FALSE(trousseau::MotDePasseEnregistre(oubliee));
    EXPECT_EQ(trousseau::LisMotDePasse(oubliee).etat, trousseau::Etat::Absent);
}

// talvorin-cli finds the password the window saved, with nothing in its
// environment, against the test server when it runs.
TEST(Trousseau, TheBatchToolUsesThePasswordSaved)
{
    const char* serveurs = std::getenv("TALVORIN_DOVECOT");
    if (!serveurs)
        GTEST_SKIP() << "no test server (TALVORIN_DOVECOT)";
    const std::string serveur = std::string(serveurs) + "/principal";
    unsigned port = 0;
    std::ifstream(serveur + "/ports") >> port;
    const std::string compte = "jeanne@localhost:" + std::to_string(port);
    ASSERT_EQ(trousseau::EnregistreMotDePasse(compte, "secret-de-test"), trousseau::Etat::Fait);
    const std::string corrigible = ::testing::TempDir() + "talvorin-trousseau-" + std::to_string(::getpid());
    ::unsetenv("TALVORIN_MOT_DE_PASSE");
    const std::string commande = std::string(TALVORIN_CLI) + " collecter --ca " + serveur + "/autorite.crt imaps://"
        + compte + "/INBOX " + corrigible + " </dev/null >/dev/null 2>&1";
    std::filesystem::create_directory(corrigible);
    const int statut = std::system(commande.c_str());
    const bool classee = std::filesystem::exists(corrigible + "/Toulouse 02");
    std::filesystem::remove_all(corrigible);
    trousseau::EffaceMotDePasse(compte);
    EXPECT_EQ(statut, 0);
    EXPECT_TRUE(classee);
}

// Run by avec-portefeuille-lent.sh: KDE's wallet, on its first use, keeps
// the first call waiting past D-Bus's 25 s while its wizard is before the
// user. That is a keyring to wait for, not a missing one.
TEST(TrousseauLent, WaitsForTheWalletBeingCreated)
{
    const std::string compte = "jeanne@imap.example.fr:993";
    EXPECT_TRUE(trousseau::Disponible());
    ASSERT_EQ(trousseau::EnregistreMotDePasse(compte, "s\xc3\xa9same"), trousseau::Etat::Fait);
    EXPECT_TRUE(trousseau::Disponible());
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(compte);
    EXPECT_EQ(lecture.etat, trousseau::Etat::Fait);
    EXPECT_EQ(lecture.motDePasse, "s\xc3\xa9same");
}

// The same wizard cancelled after as long: the keyring refused, and is not
// asked again while the program runs.
TEST(TrousseauLent, WizardCancelledIsARefusal)
{
    const std::string compte = "jeanne@imap.example.fr:993";
    EXPECT_EQ(trousseau::EnregistreMotDePasse(compte, "x"), trousseau::Etat::Indisponible);
    EXPECT_FALSE(trousseau::Disponible());
    EXPECT_EQ(trousseau::LisMotDePasse(compte).etat, trousseau::Etat::Indisponible);
}

// Run with no reachable session bus.
TEST(TrousseauAbsent, IsToldUnavailable)
{
    EXPECT_FALSE(trousseau::Disponible());
    EXPECT_FALSE(trousseau::MotDePasseEnregistre("jeanne@imap.exemple.fr:993"));
    EXPECT_EQ(trousseau::LisMotDePasse("jeanne@imap.exemple.fr:993").etat, trousseau::Etat::Indisponible);
    EXPECT_EQ(trousseau::EnregistreMotDePasse("jeanne@imap.exemple.fr:993", "x"), trousseau::Etat::Indisponible);
}

// No session bus at all, yet a screen: D-Bus would start a bus of its own
// for the asking, whose keyring would prompt. The keyring is told
// unavailable at once instead.
TEST(TrousseauAbsent, NoBusIsStartedForTheAsking)
{
    const std::string runtime = ::testing::TempDir() + "talvorin-sans-bus-" + std::to_string(::getpid());
    std::filesystem::create_directory(runtime);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("DISPLAY", ":0", 1);
    EXPECT_FALSE(trousseau::Disponible());
    EXPECT_EQ(trousseau::LisMotDePasse("jeanne@imap.exemple.fr:993").etat, trousseau::Etat::Indisponible);
    EXPECT_EQ(trousseau::EnregistreMotDePasse("jeanne@imap.exemple.fr:993", "x"), trousseau::Etat::Indisponible);
    std::filesystem::remove_all(runtime);
}

}  // namespace
