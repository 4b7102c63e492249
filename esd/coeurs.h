// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace esd {

// The processors this process may run on: those of its affinity mask (a
// container, `taskset`), not every processor of the machine. At least 1.
std::size_t CoeursDisponibles();

// The processor the calling thread runs on now; -1 when the system cannot say.
int CoeurActuel();

// Moves the calling thread, just started, to the `rang`-th processor it may
// run on other than `occupe` (counted round), then lets it run on any of them
// again. The scheduler may otherwise keep a new thread for tens of
// milliseconds on the processor of the thread that started it, the two
// sharing one processor while another stays idle.
void QuitteLeCoeur(int occupe, std::size_t rang);

}  // namespace esd
