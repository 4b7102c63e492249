// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "esd/nettoyage.h"

using esd::OteCaractIllegaux;

namespace {

TEST(Nettoyage, CleansNamesTakenFromMessages)
{
    EXPECT_EQ(OteCaractIllegaux("\"Jean Dupont\" <jean@exemple.fr>"), "Jean Dupont (jean@exemple.fr)");
    EXPECT_EQ(OteCaractIllegaux("Sortie 12/03/2009 14:30"), "Sortie 12032009 1430");
    EXPECT_EQ(OteCaractIllegaux("??**"), "");
    EXPECT_EQ(OteCaractIllegaux(" a\\b|c. "), " abc. ");
    EXPECT_EQ(OteCaractIllegaux(std::string("\x01\xc3\xa9\0", 4)), std::string("\x01\xc3\xa9\0", 4));
}

TEST(Nettoyage, IsIdempotent)
{
    const std::string sale = "<a>\"b:c/d\\e?f*g|h";
    EXPECT_EQ(OteCaractIllegaux(OteCaractIllegaux(sale)), OteCaractIllegaux(sale));
}

}  // namespace
