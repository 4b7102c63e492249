// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encoded words of a header (=?charset?Q?…?= and =?charset?B?…?=).

#include <string>
#include <string_view>

namespace parsing {

// The header value with each run of adjacent encoded words of one character
// set made into a single word. Mail programs cut a long name into words
// wherever they like, even between the bytes of one letter, which a decoder
// that takes each word alone would lose.
std::string FusionneMotsCodes(std::string_view valeur);

}  // namespace parsing
