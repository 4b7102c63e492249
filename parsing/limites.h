// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much one message may make the reader decode and write. Real replies
// stay far below these bounds; a message crafted to go beyond them would
// otherwise cost minutes of work, gigabytes of memory or of disk.

#include <cstddef>

namespace parsing {

// The fields an answer may hold, its reference included.
inline constexpr int MaxChamps = 128;

// One header field, its folded lines included. A sender line holds a few
// hundred bytes; a reply to all of several hundred members, 20 KB.
inline constexpr std::size_t TailleEnTeteMax = 32 * 1024;

// The answer text file of a message: header lines and the respondent's
// text. A reply quoting a long questionnaire fills a few dozen kilobytes.
// Beyond 8 MB, a text may only be as large as what it was read from, twice
// over for its line ends becoming CR LF: a long message costs no more disk
// than it already does, while one that multiplies its text is refused.
inline constexpr std::size_t TailleTexteMax = 8 * 1024 * 1024;
inline constexpr std::size_t TailleTexteAdmise(std::size_t tailleSource)
{
    return tailleSource > TailleTexteMax / 2 ? 2 * tailleSource : TailleTexteMax;
}

// Quote marks written before a line of HTML quoted text: deeper quotes get
// this many "> ", which still tells a quoted line as well.
inline constexpr int ProfondeurCitationMax = 16;

}  // namespace parsing
