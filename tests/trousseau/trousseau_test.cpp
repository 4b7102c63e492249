// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring through a real Secret Service: avec-trousseau.sh runs the
// Trousseau tests in a D-Bus session of their own with gnome-keyring
// unlocked; TrousseauAbsent runs where no session bus can be reached.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "trousseau/trousseau.h"

namespace {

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
