#pragma once
// The 8-bit code page that French spreadsheets expect, and that older mail
// programs wrote French letters in.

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

// Well-formed UTF-8: sequences of one to four bytes, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool EstUtf8Valide(std::string_view texte);
// Text of unknown encoding as UTF-8: every well-formed UTF-8 sequence is kept
// and every other byte is read as Windows-1252. Valid UTF-8 comes back as it
// was; a file written from a Latin-1 message, where some escapes were decoded
// to UTF-8 and other letters kept their single byte, comes back whole.
std::string Windows1252VersUtf8(std::string_view texte);

} // namespace esd
