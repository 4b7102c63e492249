// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letter-case-blind comparisons of names and header keywords: only the
// letters a to z and A to Z fold, every other byte compares exactly.

#include <cstddef>
#include <string_view>

namespace esd {

bool EgalSansCasse(std::string_view a, std::string_view b);

// True when `texte` begins with `debut`.
bool CommenceSansCasse(std::string_view texte, std::string_view debut);

// Position of the first occurrence of `motif` in `texte`: 0 for an empty
// motif, npos when there is none.
std::size_t TrouveSansCasse(std::string_view texte, std::string_view motif);

}  // namespace esd
