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

// An answer as the summary counts it.
struct LectureNombre {
    double valeur = 0;
    // Read from more than what ValeurNumerique takes: blanks around the
    // number, words after it ("2 (peut-être 3)"), a French number word from
    // "zéro" to "vingt", a leading zero. The summary lists such answers for
    // checking rather than guess silently.
    bool approchee = false;
};

// Nothing for a text that does not begin with a number standing alone:
// "2024-05-14", "n°3", "06 12 34 56 78" and "10h30" are no numbers.
std::optional<LectureNombre> LisNombre(std::string_view texte);

}  // namespace workflow
