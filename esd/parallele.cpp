// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/parallele.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace esd {

unsigned CoeursDisponibles()
{
    cpu_set_t coeurs;
    CPU_ZERO(&coeurs);
    if (::sched_getaffinity(0, sizeof coeurs, &coeurs) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&coeurs)));
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace esd
