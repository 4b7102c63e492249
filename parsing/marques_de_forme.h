// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks composers write into the plain version of a reply for what was
// bold, italic or underlined in the HTML one (Gmail, Thunderbird: "*1*",
// "/1/", "_1_"), even across a field marker when the bar was bolded too
// ("-*|  2  |*-"). Where a reply has both versions and they differ by such
// marks alone, the HTML holds what was typed.

#include <string>
#include <string_view>

namespace parsing {

// Whether a plain text may hold such marks: one stands against a bar, or
// between two markers. Most replies are told so at the cost of a search,
// their HTML version neither decoded nor read.
bool PeutPorterDesMarques(std::string_view texte);

// Whether two answer texts give the same fields.
bool MemesChamps(std::string_view a, std::string_view b);

// Whether two answer texts give the same fields once every such mark and
// every blank are left aside: the two versions wrap lines differently.
bool MemesChampsAuxMarquesPres(std::string a, std::string b);

}  // namespace parsing
