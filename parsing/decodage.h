// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace parsing {

// Decodes the quoted-printable escapes of the French lower-case accented
// letters, tab, space, comma and equals sign; leaves every other byte alone.
std::string QPToUTF8(const std::string& s);
// The same decoding, appended to `sortie`: a reader decoding line after line
// reuses one buffer.
void AjouteQPToUTF8(std::string_view texte, std::string& sortie);

}  // namespace parsing
