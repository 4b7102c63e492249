// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "esd/anticipation.h"
#include "esd/coeurs.h"
#include "esd/fichiers_du_fil.h"
#include "support/coeurs_restreints.h"

namespace {

using Anticipation = esd::Anticipation<std::string, std::string>;

std::string Calcul(const std::string& element)
{
    return element + "!";
}

// Elements "0" to "total - 1" in batches of uneven sizes, then handed over
// in a shuffled order: what comes out, in that order.
std::vector<std::string> HandsOver(std::size_t total, std::atomic<std::size_t>& calculs)
{
    Anticipation anticipation([&](const std::string& element) {
        ++calculs;
        return Calcul(element);
    });
    for (std::size_t debut = 0, taille = 1; debut < total; debut += taille, taille = taille * 3 % 97 + 1) {
        std::vector<std::string> lot;
        for (std::size_t i = debut; i < std::min(debut + taille, total); ++i)
            lot.push_back(std::to_string(i));
        anticipation.ajoute(std::move(lot));
    }
    EXPECT_EQ(anticipation.taille(), total);
    std::vector<std::size_t> ordre(total);
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::shuffle(ordre.begin(), ordre.end(), std::mt19937(7));
    std::vector<std::string> rendus;
    anticipation.rends(ordre, [&](std::string& element, std::string&& resultat) {
        EXPECT_EQ(resultat, Calcul(element));
        rendus.push_back(element);
        return true;
    });
    std::vector<std::string> attendus;
    for (const std::size_t i : ordre)
        attendus.push_back(std::to_string(i));
    EXPECT_EQ(rendus, attendus);
    return rendus;
}

// Whatever the threads did before the order was known, every element comes
// out once, in that order, computed once; on one core too.
TEST(Anticipation, EveryResultComesOnceInTheFinalOrder)
{
    const auto rendTout = [] {
        for (const std::size_t total : {0u, 1u, 2u, 31u, 5000u}) {
            std::atomic<std::size_t> calculs{0};
            EXPECT_EQ(HandsOver(total, calculs).size(), total) << total;
            EXPECT_EQ(calculs.load(), total) << total;
        }
    };
    rendTout();
    const test::CoeursRestreints un(1);
    ASSERT_TRUE(un.applique());
    rendTout();
}

TEST(Anticipation, AStopIsFinal)
{
    Anticipation anticipation(Calcul);
    std::vector<std::string> lot;
    for (int i = 0; i < 5000; ++i)
        lot.push_back(std::to_string(i));
    anticipation.ajoute(std::move(lot));
    std::vector<std::size_t> ordre(anticipation.taille());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::vector<std::string> rendus;
    anticipation.rends(ordre, [&](std::string& element, std::string&&) {
        rendus.push_back(element);
        return rendus.size() < 1234;
    });
    ASSERT_EQ(rendus.size(), 1234u);
    EXPECT_EQ(rendus.back(), "1233");
}

// The point of it: with a second core, a batch is computed while the
// calling thread is still listing, before any order is given.
TEST(Anticipation, ABatchIsComputedBeforeTheOrderIsKnown)
{
    if (esd::CoeursDisponibles() < 2)
        GTEST_SKIP() << "one core: nothing is computed ahead";
    std::mutex verrou;
    std::condition_variable calcule;
    std::size_t calculs = 0;
    Anticipation anticipation([&](const std::string& element) {
        {
            const std::lock_guard<std::mutex> garde(verrou);
            ++calculs;
        }
        calcule.notify_all();
        return Calcul(element);
    });
    anticipation.ajoute({"a", "b", "c"});
    std::unique_lock<std::mutex> attente(verrou);
    EXPECT_TRUE(calcule.wait_for(attente, std::chrono::seconds(30), [&] { return calculs == 3; }));
    attente.unlock();
    std::vector<std::string> rendus;
    anticipation.rends({2, 0, 1}, [&](std::string&, std::string&& resultat) {
        rendus.push_back(resultat);
        return true;
    });
    EXPECT_EQ(rendus, (std::vector<std::string>{"c!", "a!", "b!"}));
}

// A worker's own table of open files: what it opens, the other threads do
// not see; what was open before, it still uses.
TEST(Anticipation, AWorkerOpensFilesOfItsOwn)
{
    if (!esd::TablesDeFichiersParFil)
        GTEST_SKIP() << "ThreadSanitizer's build: one table for every thread";
    const int avant = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(avant, 0);
    int sien = -1;
    bool avantLisible = false;
    std::thread fil([&] {
        esd::FichiersPropresAuFil();
        avantLisible = ::fcntl(avant, F_GETFD) >= 0;
        sien = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // Left open on purpose: the thread's end closes it.
    });
    fil.join();
    ::close(avant);
    EXPECT_TRUE(avantLisible);
    ASSERT_GE(sien, 0);
    EXPECT_LT(::fcntl(sien, F_GETFD), 0);
}

// In the window other threads run beside the tally: a pipe's end one of
// them closes while the workers compute reaches its reader at once, not
// when the workers end.
TEST(Anticipation, AFileAnotherThreadClosesIsClosedAtOnce)
{
    if (esd::CoeursDisponibles() < 2)
        GTEST_SKIP() << "one core: no worker";
    std::mutex verrou;
    std::condition_variable signal;
    bool commence = false;
    bool fini = false;
    std::thread autre([&] {
        std::unique_lock<std::mutex> attente(verrou);
        signal.wait(attente, [&] { return fini; });
    });
    int tube[2];
    ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
    {
        Anticipation anticipation([&](const std::string& element) {
            std::unique_lock<std::mutex> attente(verrou);
            commence = true;
            signal.notify_all();
            signal.wait(attente, [&] { return fini; });
            return Calcul(element);
        });
        anticipation.ajoute({"a"});
        std::unique_lock<std::mutex> attente(verrou);
        ASSERT_TRUE(signal.wait_for(attente, std::chrono::seconds(30), [&] { return commence; }));
        ::close(tube[1]);
        pollfd lecteur{tube[0], POLLIN, 0};
        EXPECT_EQ(::poll(&lecteur, 1, 0), 1);
        EXPECT_TRUE(lecteur.revents & POLLHUP);
        fini = true;
        signal.notify_all();
        attente.unlock();
        anticipation.rends({0}, [](std::string&, std::string&&) { return true; });
    }
    autre.join();
    ::close(tube[0]);
}

// A new thread leaves its caller's core, then may run on all its cores again.
TEST(Anticipation, LeavingACoreKeepsEveryCoreAllowed)
{
    cpu_set_t avant;
    ASSERT_EQ(::sched_getaffinity(0, sizeof avant, &avant), 0);
    for (std::size_t rang = 0; rang < 3; ++rang) {
        esd::QuitteLeCoeur(esd::CoeurActuel(), rang);
        cpu_set_t apres;
        ASSERT_EQ(::sched_getaffinity(0, sizeof apres, &apres), 0);
        EXPECT_TRUE(CPU_EQUAL(&avant, &apres)) << rang;
    }
}

}  // namespace
