// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work spread over the processor's cores while its results are used one after
// the other in their own order, as if it had been done in one pass.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "esd/coeurs.h"

namespace esd {

// Computes calcule(i) for i from 0 to total - 1 on several threads and hands
// each result to consomme(i, result) on the calling thread, in the order of
// i. consomme returns false to stop: no result after it is handed over. At
// most a bounded number of results wait, so memory stays bounded whatever
// the total. calcule must not throw.
template <typename Resultat, typename Calcul, typename Consommation>
void TraiteEnOrdre(std::size_t total, Calcul calcule, Consommation consomme)
{
    const std::size_t fils = std::min<std::size_t>(CoeursDisponibles(), 8);
    if (fils == 1 || total < 2) {
        for (std::size_t i = 0; i < total; ++i)
            if (!consomme(i, calcule(i)))
                return;
        return;
    }
    // Items go by runs, so that threads meet once a run, not once an item.
    const std::size_t parPaquet = std::clamp<std::size_t>(total / (fils * 8), 1, 16);
    const std::size_t fenetre = parPaquet * fils * 4;
    std::vector<std::optional<Resultat>> prets(fenetre);
    std::mutex verrou;
    std::condition_variable pret;
    std::condition_variable place;
    std::size_t consommes = 0;
    bool arret = false;
    std::atomic<std::size_t> prochain{0};

    // Computes the run of items from `debut` on and hands it over.
    auto calculePaquet = [&](std::size_t debut, std::vector<std::optional<Resultat>>& paquet) {
        const std::size_t fin = std::min(debut + parPaquet, total);
        for (std::size_t i = debut; i < fin; ++i)
            paquet[i - debut].emplace(calcule(i));
        {
            std::lock_guard<std::mutex> garde(verrou);
            for (std::size_t i = debut; i < fin; ++i)
                prets[i % fenetre] = std::move(paquet[i - debut]);
        }
        pret.notify_one();
    };
    auto travaille = [&] {
        std::vector<std::optional<Resultat>> paquet(parPaquet);
        for (;;) {
            const std::size_t debut = prochain.fetch_add(parPaquet);
            if (debut >= total)
                return;
            {
                std::unique_lock<std::mutex> attente(verrou);
                place.wait(attente, [&] { return arret || std::min(debut + parPaquet, total) <= consommes + fenetre; });
                if (arret)
                    return;
            }
            calculePaquet(debut, paquet);
        }
    };
    // The calling thread is one of the threads: while its next result is not
    // ready it computes a run itself, one whose results have room to wait.
    auto prendsUnPaquet = [&](std::size_t limite) -> std::optional<std::size_t> {
        std::size_t debut = prochain.load();
        while (debut < total && std::min(debut + parPaquet, total) <= limite)
            if (prochain.compare_exchange_weak(debut, debut + parPaquet))
                return debut;
        return std::nullopt;
    };
    std::vector<std::thread> travailleurs;
    // The threads are stopped and joined before anything leaves, an
    // exception of consomme or of a thread's start included.
    auto arrete = [&] {
        {
            std::lock_guard<std::mutex> garde(verrou);
            arret = true;
        }
        place.notify_all();
        for (auto& travailleur : travailleurs)
            travailleur.join();
    };
    try {
        const int ici = CoeurActuel();
        for (std::size_t f = 1; f < fils; ++f)
            travailleurs.emplace_back([&, f, ici] {
                QuitteLeCoeur(ici, f - 1);
                travaille();
            });

        std::vector<std::optional<Resultat>> paquet(parPaquet);
        for (std::size_t i = 0; i < total; ++i) {
            std::optional<Resultat> resultat;
            for (;;) {
                {
                    std::unique_lock<std::mutex> attente(verrou);
                    if (prets[i % fenetre].has_value()) {
                        resultat = std::move(prets[i % fenetre]);
                        prets[i % fenetre].reset();
                        ++consommes;
                        break;
                    }
                }
                if (const auto debut = prendsUnPaquet(consommes + fenetre)) {
                    calculePaquet(*debut, paquet);
                    continue;
                }
                std::unique_lock<std::mutex> attente(verrou);
                pret.wait(attente, [&] { return prets[i % fenetre].has_value(); });
            }
            if (consommes % parPaquet == 0)
                place.notify_all();
            if (!consomme(i, std::move(*resultat)))
                break;
        }
    } catch (...) {
        arrete();
        throw;
    }
    arrete();
}

}  // namespace esd
