// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text of a message part, from its declared character set to UTF-8.

#include <string>
#include <string_view>

namespace parsing {

// The declared character set when the bytes are valid in it; otherwise UTF-8
// when they are valid UTF-8, else Windows-1252, the code page that Western
// mail programs write when they declare nothing or the wrong thing.
std::string TexteEnUtf8(std::string_view octets, std::string_view jeuDeclare);

}  // namespace parsing
