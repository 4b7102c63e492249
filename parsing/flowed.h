// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text written with "format=flowed" (RFC 3676), as its author typed it.

#include <string>
#include <string_view>

namespace parsing {

// The lines of a text/plain part sent with "format=flowed", already in UTF-8
// and separated by "\n", with every paragraph the sender's program wrapped
// joined again. `delSp` is the part's "DelSp=yes": the space that ends a
// wrapped line was put in by the wrapping and goes. Quoted lines keep their
// depth, written "> " per level, so that they still begin with ">".
std::string DeplieFlowed(std::string_view texte, bool delSp);

}  // namespace parsing
