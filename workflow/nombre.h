// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cells that hold a plain number.

#include <optional>
#include <string_view>

namespace workflow {

// An optional sign, digits, and at most one decimal comma or point followed
// by digits.
bool EstNombre(std::string_view texte);

// The value of a cell that a spreadsheet may hold as a number without
// changing what the respondent wrote: a plain number, without the leading
// zero of a postcode or telephone number and with no more digits than a
// spreadsheet keeps exactly.
std::optional<double> ValeurNumerique(std::string_view texte);

}  // namespace workflow
