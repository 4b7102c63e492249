// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace esd {

// Asks the system to back a large buffer about to be filled with huge pages:
// filling tens of megabytes of fresh memory page by page costs as much as
// writing them to a file. Harmless where the system cannot.
void ConseilleGrandesPages(void* debut, std::size_t taille);

}  // namespace esd
