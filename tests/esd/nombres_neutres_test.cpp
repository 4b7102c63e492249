// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <thread>

#include "esd/nombres_neutres.h"

namespace {

std::string Ecrit(double nombre)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.3g", nombre);
    return texte;
}

// The process in French, as the window is under LANG=fr_FR.UTF-8.
class NombresNeutres : public testing::Test {
protected:
    void SetUp() override
    {
        precedente_ = std::setlocale(LC_NUMERIC, nullptr);
        if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            FAIL() << "locale fr_FR.UTF-8 absente : lancer scripts/installe-dependances.sh";
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, precedente_.c_str()); }

private:
    std::string precedente_;
};

TEST_F(NombresNeutres, WritesADecimalPointWhileItLivesThenGivesTheLocaleBack)
{
    ASSERT_EQ(Ecrit(1.5), "1,5");
    {
        const esd::NombresNeutres neutres;
        EXPECT_EQ(Ecrit(1.5), "1.5");
        // Another thread keeps the process's notation.
        std::string ailleurs;
        std::thread([&] { ailleurs = Ecrit(2.5); }).join();
        EXPECT_EQ(ailleurs, "2,5");
    }
    EXPECT_EQ(Ecrit(1.5), "1,5");
}

}  // namespace
