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

}  // namespace esd
