// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "esd/coeurs.h"
#include "esd/parallele.h"
#include "support/coeurs_restreints.h"

namespace {

// Results come in their own order whatever the threads' pace, and a stop
// hands over nothing more.
TEST(Parallele, ResultsComeInOrderAndAStopIsFinal)
{
    for (const std::size_t total : {0u, 1u, 2u, 31u, 1000u, 5000u}) {
        std::vector<std::size_t> vus;
        // The index at the end of the text identifies the result, so one handed over under another
        // index would be seen; i % 97 makes the lengths vary as well.
        esd::TraiteEnOrdre<std::string>(
            total, [](std::size_t i) { return std::string(i % 97, 'x') + std::to_string(i); },
            [&](std::size_t i, std::string&& resultat) {
                EXPECT_EQ(resultat, std::string(i % 97, 'x') + std::to_string(i));
                vus.push_back(i);
                return true;
            });
        ASSERT_EQ(vus.size(), total);
        for (std::size_t i = 0; i < total; ++i)
            EXPECT_EQ(vus[i], i);
    }
    std::size_t derniers = 0;
    esd::TraiteEnOrdre<int>(
        5000, [](std::size_t i) { return static_cast<int>(i); },
        [&](std::size_t i, int) {
            // Stored before the answer is given, so the call for 1234, the first to return false,
            // must be the last to change it. One more call would leave a larger number.
            derniers = i;
            return i < 1234;
        });
    EXPECT_EQ(derniers, 1234u);
}

// What the consumer throws (out of memory while filing) leaves the call once
// every thread is stopped and joined, to be told like any other failure.
TEST(Parallele, AnExceptionOfTheConsumerLeavesOnceEveryThreadIsJoined)
{
    std::size_t consommes = 0;
    EXPECT_THROW(esd::TraiteEnOrdre<int>(
                     5000, [](std::size_t i) { return static_cast<int>(i); },
                     [&](std::size_t i, int) {
                         if (i == 1234)
                             throw std::bad_alloc();
                         ++consommes;
                         return true;
                     }),
        std::bad_alloc);
    EXPECT_EQ(consommes, 1234u);
}

// One thread per core in all, the calling one included, on a process
// confined to two cores as on a small laptop: more would only take turns.
TEST(Parallele, RunsNoMoreThreadsThanTheCoresItMayUse)
{
    std::mutex verrou;
    std::set<std::thread::id> fils;
    const test::CoeursRestreints deux(2);
    ASSERT_TRUE(deux.applique());
    esd::TraiteEnOrdre<int>(
        20000,
        [&](std::size_t i) {
            const std::lock_guard<std::mutex> garde(verrou);
            fils.insert(std::this_thread::get_id());
            return static_cast<int>(i);
        },
        [](std::size_t, int) { return true; });
    EXPECT_GE(fils.size(), 1u);
    EXPECT_LE(fils.size(), static_cast<std::size_t>(deux.nombre()));
}

// A process confined to some processors (taskset, a container) spreads its
// work over those, not over every processor of the machine.
TEST(Parallele, TheProcessorsCountedAreThoseThisThreadMayRunOn)
{
    const std::size_t tous = esd::CoeursDisponibles();
    const test::CoeursRestreints un(1);
    ASSERT_TRUE(un.applique());
    EXPECT_EQ(tous, static_cast<std::size_t>(un.avant()));
    EXPECT_EQ(esd::CoeursDisponibles(), 1u);
}

}  // namespace
