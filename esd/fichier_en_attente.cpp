// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/fichier_en_attente.h"

#include <algorithm>
#include <atomic>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace esd {

namespace {

// Open files left to the rest of the program: the reading threads, the
// reference folders held open, the window's own.
constexpr rlim_t HandlesReserves = 1024;
// Two batches of answers waiting at once (see workflow::DepotReponses), and
// room to spare.
constexpr rlim_t HandlesVoulus = 65536;

// The process raises its limit of open files towards the most the system
// lets it have, as the system's own services advise programs that need
// many; what it may not hold open is written under temporary names. An
// anonymous file is named through /proc (see Dossier::nomme): none without.
std::size_t AnonymesPermis()
{
    static const std::size_t permis = [] {
        rlimit limite{};
        if (::access("/proc/self/fd", X_OK) != 0 || ::getrlimit(RLIMIT_NOFILE, &limite) != 0)
            return std::size_t{0};
        const rlim_t voulue = std::min(limite.rlim_max, HandlesVoulus);
        if (limite.rlim_cur < voulue) {
            rlimit relevee = limite;
            relevee.rlim_cur = voulue;
            if (::setrlimit(RLIMIT_NOFILE, &relevee) == 0)
                limite = relevee;
        }
        return limite.rlim_cur > HandlesReserves ? static_cast<std::size_t>(limite.rlim_cur - HandlesReserves)
                                                 : std::size_t{0};
    }();
    return permis;
}

std::atomic<std::size_t> anonymesOuverts{0};

}  // namespace

bool FichierEnAttente::ReserveAnonyme()
{
    if (anonymesOuverts.fetch_add(1, std::memory_order_relaxed) < AnonymesPermis())
        return true;
    RendsAnonyme();
    return false;
}

void FichierEnAttente::RendsAnonyme()
{
    anonymesOuverts.fetch_sub(1, std::memory_order_relaxed);
}

void FichierEnAttente::fermeAnonyme()
{
    if (handle_ < 0)
        return;
    ::close(std::exchange(handle_, -1));
    RendsAnonyme();
}

FichierEnAttente::FichierEnAttente(FichierEnAttente&& autre) noexcept
    : handle_(std::exchange(autre.handle_, -1)), temporaire_(std::exchange(autre.temporaire_, std::string()))
{
}

FichierEnAttente& FichierEnAttente::operator=(FichierEnAttente&& autre) noexcept
{
    if (this != &autre) {
        fermeAnonyme();
        handle_ = std::exchange(autre.handle_, -1);
        temporaire_ = std::exchange(autre.temporaire_, std::string());
    }
    return *this;
}

FichierEnAttente::~FichierEnAttente()
{
    fermeAnonyme();
}

}  // namespace esd
