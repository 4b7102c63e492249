// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace esd {

// Makes a text taken from a message usable as a file or folder name:
// angle brackets become parentheses; " : / \ ? * | are deleted; control
// characters (bytes 1 to 31 and 127) become spaces; a "-" that would begin
// the name once its blanks are trimmed becomes "_". Every other byte stays.
std::string OteCaractIllegaux(const std::string& s);

// The longest file or folder name, in bytes, that the usual file systems take.
inline constexpr std::size_t OctetsParNom = 255;

// `nom` followed by `extension`, shortened when longer than a name may be:
// its beginning, cut between two characters, a "~" and a fingerprint of the
// whole name, then the extension. The same name always gives the same
// result, and two names differing anywhere give two results.
std::string NomBorne(std::string_view nom, std::string_view extension);

// Blanks are the bytes 0 to 32.
bool EstBlanc(char c);
std::string_view OteBlancsDebut(std::string_view s);
std::string_view OteBlancs(std::string_view s);

}  // namespace esd
