#pragma once
// The 8-bit code page that French spreadsheets expect.

#include <string>
#include <string_view>

namespace esd {

// UTF-8 text in Windows-1252: "?" for a character the code page lacks. Text
// that is not UTF-8 (see EstUtf8Valide) comes from older answer files, written
// in Windows-1252: its bytes stay as they are.
std::string Utf8VersWindows1252(const std::string& texte);
// The same conversion appended to `sortie`, for callers that build one large
// text.
void AjouteEnWindows1252(std::string& sortie, std::string_view texte);

// Well-formed UTF-8: no cut or stray sequence, no overlong form, no surrogate,
// nothing past U+10FFFF.
bool EstUtf8Valide(std::string_view texte);
// Windows-1252 text in UTF-8; the five bytes the code page leaves undefined
// stand for the C1 controls of the same value.
std::string Windows1252VersUtf8(std::string_view texte);

} // namespace esd
