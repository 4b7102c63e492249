// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work on items that are listed a batch at a time and whose results are used
// in an order known only once the list is whole (a sort of it, say). The
// other cores compute each batch as soon as it is listed, in the order
// listed, while the calling thread lists and then orders; from then on every
// core computes what is left in the final order, and the calling thread
// hands the results over in that order, as if it had done all in one pass.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "esd/coeurs.h"
#include "esd/fichiers_du_fil.h"

namespace esd {

template <typename Element, typename Resultat> class Anticipation {
public:
    // calcule(element) runs on any thread, never twice for one element, and
    // must not throw. When the calling thread is the program's only one, the
    // other threads each have a table of open files of their own (see
    // FichiersPropresAuFil): what calcule opens, it closes.
    explicit Anticipation(std::function<Resultat(const Element&)> calcule) : calcule_(std::move(calcule))
    {
        const std::size_t fils = std::min<std::size_t>(CoeursDisponibles(), 8) - 1;
        const int ici = CoeurActuel();
        const bool propres = fils > 0 && SeulFilDuProgramme();
        for (std::size_t rang = 0; rang < fils; ++rang)
            fils_.emplace_back([this, ici, rang, propres] {
                QuitteLeCoeur(ici, rang);
                if (propres)
                    FichiersPropresAuFil();
                travaille();
            });
    }
    Anticipation(const Anticipation&) = delete;
    Anticipation& operator=(const Anticipation&) = delete;
    ~Anticipation() { arrete(); }

    // Calling thread, while it lists: the batch is computed from now on.
    void ajoute(std::vector<Element> lot)
    {
        if (lot.empty())
            return;
        auto entrees = std::make_unique<Entree[]>(lot.size());
        for (std::size_t i = 0; i < lot.size(); ++i) {
            entrees[i].element = std::move(lot[i]);
            tous_.push_back(&entrees[i]);
        }
        Lot* nouveau = &lots_.emplace_back(Lot{std::move(entrees), lot.size()});
        {
            std::lock_guard<std::mutex> garde(verrou_);
            aFaire_.push_back(nouveau);
        }
        travail_.notify_one();
    }

    // Calling thread: every element listed, in the order listed.
    std::size_t taille() const { return tous_.size(); }
    const Element& element(std::size_t i) const { return tous_[i]->element; }

    // Calling thread, once the list is whole: hands each element (by its
    // position in the order listed) and its result to consomme(element,
    // result) in the order of `ordre`, which holds every position once.
    // consomme returns false to stop: nothing after it is handed over.
    template <typename Consommation> void rends(const std::vector<std::size_t>& ordre, Consommation consomme)
    {
        {
            std::lock_guard<std::mutex> garde(verrou_);
            for (const std::size_t i : ordre)
                ordre_.push_back(tous_[i]);
            ordonne_.store(true);
        }
        travail_.notify_all();
        for (Entree* entree : ordre_) {
            essaie(*entree);
            // Being computed elsewhere: meanwhile compute what comes next.
            while (entree->etat.load(std::memory_order_acquire) != Fait)
                if (!calculeUnPaquet())
                    entree->etat.wait(Pris, std::memory_order_acquire);
            if (!consomme(entree->element, std::move(*entree->resultat)))
                break;
            entree->resultat.reset();
        }
        arrete();
    }

private:
    enum : int { Libre, Pris, Fait };
    struct Entree {
        Element element;
        std::optional<Resultat> resultat;
        std::atomic<int> etat{Libre};
    };
    struct Lot {
        std::unique_ptr<Entree[]> entrees;
        std::size_t taille;
    };
    // Items go by runs in the final order, so that threads meet once a run.
    static constexpr std::size_t ParPaquet = 16;

    void essaie(Entree& entree)
    {
        int libre = Libre;
        if (!entree.etat.compare_exchange_strong(libre, Pris, std::memory_order_acquire))
            return;
        entree.resultat.emplace(calcule_(entree.element));
        entree.etat.store(Fait, std::memory_order_release);
        entree.etat.notify_all();
    }

    // The next run of the final order; false when none is left.
    bool calculeUnPaquet()
    {
        const std::size_t debut = prochain_.fetch_add(ParPaquet);
        if (debut >= ordre_.size())
            return false;
        for (std::size_t i = debut; i < std::min(debut + ParPaquet, ordre_.size()); ++i) {
            if (arret_.load(std::memory_order_relaxed))
                return false;
            essaie(*ordre_[i]);
        }
        return true;
    }

    void travaille()
    {
        for (;;) {
            Lot* lot = nullptr;
            {
                std::unique_lock<std::mutex> attente(verrou_);
                travail_.wait(attente, [&] { return arret_ || ordonne_ || !aFaire_.empty(); });
                if (arret_)
                    return;
                if (ordonne_)
                    break;
                lot = aFaire_.front();
                aFaire_.pop_front();
            }
            for (std::size_t i = 0; i < lot->taille && !ordonne_.load(std::memory_order_relaxed)
                 && !arret_.load(std::memory_order_relaxed);
                 ++i)
                essaie(lot->entrees[i]);
        }
        while (calculeUnPaquet()) {}
    }

    void arrete()
    {
        {
            std::lock_guard<std::mutex> garde(verrou_);
            arret_.store(true);
        }
        travail_.notify_all();
        for (std::thread& fil : fils_)
            fil.join();
        fils_.clear();
    }

    std::function<Resultat(const Element&)> calcule_;
    // The calling thread's alone.
    std::deque<Lot> lots_;
    std::vector<Entree*> tous_;
    // Shared, under verrou_ until ordonne_; ordre_ read-only after.
    std::mutex verrou_;
    std::condition_variable travail_;
    std::deque<Lot*> aFaire_;
    std::vector<Entree*> ordre_;
    std::atomic<bool> ordonne_{false};
    std::atomic<bool> arret_{false};
    std::atomic<std::size_t> prochain_{0};
    std::vector<std::thread> fils_;
};

}  // namespace esd
