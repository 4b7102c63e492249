// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/coeurs.h"

#include <sched.h>
#include <algorithm>
#include <thread>

namespace esd {

std::size_t CoeursDisponibles()
{
    cpu_set_t coeurs;
    CPU_ZERO(&coeurs);
    if (::sched_getaffinity(0, sizeof coeurs, &coeurs) == 0 && CPU_COUNT(&coeurs) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&coeurs));
    return std::max(1u, std::thread::hardware_concurrency());
}

int CoeurActuel()
{
    return ::sched_getcpu();
}

void QuitteLeCoeur(int occupe, std::size_t rang)
{
    cpu_set_t permis;
    CPU_ZERO(&permis);
    if (::sched_getaffinity(0, sizeof permis, &permis) != 0)
        return;
    cpu_set_t autres = permis;
    if (occupe >= 0 && occupe < CPU_SETSIZE)
        CPU_CLR(static_cast<std::size_t>(occupe), &autres);
    const int nombre = CPU_COUNT(&autres);
    if (nombre == 0)
        return;
    int reste = static_cast<int>(rang % static_cast<std::size_t>(nombre));
    for (int coeur = 0; coeur < CPU_SETSIZE; ++coeur) {
        if (!CPU_ISSET(static_cast<std::size_t>(coeur), &autres) || reste-- > 0)
            continue;
        cpu_set_t seul;
        CPU_ZERO(&seul);
        CPU_SET(static_cast<std::size_t>(coeur), &seul);
        // Setting its own mask moves the thread at once; the whole mask back
        // leaves it where it now runs.
        if (::sched_setaffinity(0, sizeof seul, &seul) == 0)
            ::sched_setaffinity(0, sizeof permis, &permis);
        return;
    }
}

}  // namespace esd
