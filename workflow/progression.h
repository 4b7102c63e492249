// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>

namespace workflow {

// Told how many items of the total are done; returns false to stop after
// the item in hand. An empty function never stops anything.
using Progression = std::function<bool(std::size_t faits, std::size_t total)>;

}  // namespace workflow
