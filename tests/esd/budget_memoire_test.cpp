// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "esd/budget_memoire.h"

namespace {

// Parts of every size taken by several threads at once: what is held at any
// moment stays within the budget, but for a part larger than the budget,
// which is then held alone.
TEST(BudgetMemoire, HoldsTheThreadsWithinTheBudgetAndALargePartAlone)
{
    esd::BudgetMemoire budget(1000);
    std::atomic<std::uint64_t> tenu{0};
    std::atomic<std::uint64_t> pire{0};
    std::atomic<bool> grandSeul{true};
    std::vector<std::thread> fils;
    for (int f = 0; f < 6; ++f)
        fils.emplace_back([&, f] {
            for (int n = 0; n < 40; ++n) {
                const std::uint64_t octets = (f == 0 && n % 10 == 0) ? 5000 : 300 + 100 * f;
                const esd::BudgetMemoire::Part part(budget, octets);
                const std::uint64_t maintenant = tenu += octets;
                if (octets > 1000 && maintenant != octets)
                    grandSeul = false;
                if (octets <= 1000)
                    pire = std::max(pire.load(), maintenant);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                tenu -= octets;
            }
        });
    for (auto& fil : fils)
        fil.join();
    EXPECT_LE(pire.load(), 1000u);
    EXPECT_TRUE(grandSeul);
    EXPECT_EQ(budget.pris(), 0u);
}

}  // namespace
