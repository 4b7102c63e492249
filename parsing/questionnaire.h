// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace parsing {

inline constexpr int MaxChamps = 128;

// One answer: Champ[0] the sender (cleaned for use as a file name),
// Champ[1] the reference, Champ[2..] the further fields.
struct TQuestionnaire {
    std::array<std::string, MaxChamps + 1> Champ;
    int NbreChamps = -1;  // -1: the text has no sender line
};

}  // namespace parsing
