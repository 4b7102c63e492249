// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mail stores that keep a whole folder in one file, each message after a
// "From " line (Thunderbird's folders, mbox exports, mutt).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parsing {

// True when the text begins with a "From " line naming a sender and a date.
bool EstMbox(std::string_view debut);

struct PlageMessage {
    std::uint64_t debut;
    std::uint64_t longueur;
};

// The messages of an mbox, without their "From " lines and the blank line
// that ends each.
std::vector<PlageMessage> MessagesDeMbox(std::string_view contenu);

// A message as it was before the store escaped its body lines that begin
// with "From " (">From ", ">>From ", …: one ">" goes).
std::string DesechappeFrom(std::string_view message);

}  // namespace parsing
