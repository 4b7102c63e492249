// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/handles_gardes.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace esd {

namespace {

// Open files left to the rest of the program: the reading threads, the
// reference folders held open, the window's own.
constexpr rlim_t HandlesReserves = 1024;
// Two batches of answers waiting at once (see workflow::DepotReponses), the
// message files of a large folder, and room to spare.
constexpr rlim_t HandlesVoulus = 65536;

// The kernel grows a process's table of open files by doublings as files
// open, and while threads share it each growth makes them wait until every
// core has passed a quiescent state: 5 to 30 ms each, in which no thread
// of the process opens a file. Grown at once to the size the kept handles
// may reach (512 KiB at most), it grows no more.
void AgranditLaTable(rlim_t handles)
{
    const int racine = ::open("/", O_PATH | O_CLOEXEC);
    if (racine < 0)
        return;
    const int dernier = ::fcntl(racine, F_DUPFD_CLOEXEC, static_cast<int>(handles - 1));
    if (dernier >= 0)
        ::close(dernier);
    ::close(racine);
}

// The process raises its limit of open files towards the most the system
// lets it have, as the system's own services advise programs that need
// many; past it, answers are written under temporary names and messages
// opened again by their names.
std::size_t HandlesPermis()
{
    static const std::size_t permis = [] {
        rlimit limite{};
        if (::getrlimit(RLIMIT_NOFILE, &limite) != 0)
            return std::size_t{0};
        const rlim_t voulue = std::min(limite.rlim_max, HandlesVoulus);
        if (limite.rlim_cur < voulue) {
            rlimit relevee = limite;
            relevee.rlim_cur = voulue;
            if (::setrlimit(RLIMIT_NOFILE, &relevee) == 0)
                limite = relevee;
        }
        if (limite.rlim_cur <= HandlesReserves)
            return std::size_t{0};
        AgranditLaTable(std::min(limite.rlim_cur, HandlesVoulus));
        return static_cast<std::size_t>(limite.rlim_cur - HandlesReserves);
    }();
    return permis;
}

std::atomic<std::size_t> handlesGardes{0};

}  // namespace

bool PrendsHandleGarde()
{
    if (handlesGardes.fetch_add(1, std::memory_order_relaxed) < HandlesPermis())
        return true;
    RendsHandleGarde();
    return false;
}

void RendsHandleGarde()
{
    handlesGardes.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace esd
