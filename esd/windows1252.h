// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8-bit code page that French spreadsheets expect, and that older mail
// programs wrote French letters in.

#include <cstddef>
#include <string>
#include <string_view>

namespace esd {

// UTF-8 text in Windows-1252, appended to `sortie`: "?" for a character the
// code page lacks. Text that is not UTF-8 (see EstUtf8Valide) comes from
// older answer files, written in Windows-1252: its bytes stay as they are.
// Returns how many characters became "?".
std::size_t AjouteEnWindows1252(std::string& sortie, std::string_view texte);

// Well-formed UTF-8: sequences of one to four bytes, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool EstUtf8Valide(std::string_view texte);
// Text of unknown encoding as UTF-8: every well-formed UTF-8 sequence is kept
// and every other byte is read as Windows-1252 (the five bytes the code page
// leaves undefined stand for the C1 controls of the same value). Valid UTF-8
// comes back as it
// was; a file written from a Latin-1 message, where some escapes were decoded
// to UTF-8 and other letters kept their single byte, comes back whole.
std::string Windows1252VersUtf8(std::string_view texte);

}  // namespace esd
