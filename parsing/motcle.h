#pragma once
// Keyword tests of mail headers and markup: only the letters a to z are
// upper-cased, every other byte compares exactly.

#include <cstddef>
#include <string_view>

namespace parsing {

// True when `texte` begins with `motCle`, which is written in upper case.
bool CommenceParMotCle(std::string_view texte, std::string_view motCle);

// Position of the first occurrence of `motif` in `texte`, letter case
// ignored; npos when there is none.
std::size_t TrouveSansCasse(std::string_view texte, std::string_view motif);

} // namespace parsing
