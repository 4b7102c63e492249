// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring through a real Secret Service: avec-trousseau.sh runs these
// tests in a D-Bus session of their own with gnome-keyring unlocked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "trousseau/trousseau.h"

namespace {

TEST(Trousseau, KeepsReadsAndForgetsAPassword)
{
    const std::string compte = "jeanne@imap.exemple.fr:993";
    const std::string motDePasse = "s\xc3\xa9same \"ouvre\"-toi";
    EXPECT_EQ(trousseau::LisMotDePasse(compte).etat, trousseau::Etat::Absent);
    ASSERT_EQ(trousseau::EnregistreMotDePasse(compte, motDePasse), trousseau::Etat::Fait);
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(compte);
    EXPECT_EQ(lecture.etat, trousseau::Etat::Fait);
    EXPECT_EQ(lecture.motDePasse, motDePasse);
    EXPECT_EQ(trousseau::LisMotDePasse("jeanne@imap.exemple.fr:143").etat, trousseau::Etat::Absent);
    EXPECT_EQ(trousseau::EffaceMotDePasse(compte), trousseau::Etat::Fait);
    EXPECT_EQ(trousseau::LisMotDePasse(compte).etat, trousseau::Etat::Absent);
}

TEST(Trousseau, WithoutASessionBusSaysItIsUnavailable)
{
    const std::string bus = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    const trousseau::Etat etat = trousseau::LisMotDePasse("jeanne@imap.exemple.fr:993").etat;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    EXPECT_EQ(etat, trousseau::Etat::Indisponible);
}

}  // namespace
