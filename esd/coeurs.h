// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace esd {

// The processors this process may run on: those of its affinity mask (a
// container, `taskset`), not every processor of the machine. At least 1.
std::size_t CoeursDisponibles();

}  // namespace esd
