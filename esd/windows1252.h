#pragma once
// The 8-bit code page that French spreadsheets expect.

#include <string>
#include <string_view>

namespace esd {

// UTF-8 text in Windows-1252: "?" for a character the code page lacks, the
// empty text when the UTF-8 cannot be decoded (cut sequence, stray
// continuation byte, any four-byte sequence).
std::string Utf8VersWindows1252(const std::string& texte);
// The same conversion appended to `sortie`, for callers that build one large
// text; false, with `sortie` as it was, when the UTF-8 cannot be decoded.
bool AjouteEnWindows1252(std::string& sortie, std::string_view texte);

} // namespace esd
