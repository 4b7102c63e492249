// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace parsing {

// Decodes the quoted-printable escapes of the French lower-case accented
// letters, tab, space, comma and equals sign; leaves every other byte alone.
// Mail is decoded by the MIME reader: this serves to find again the names
// that earlier versions gave answer files after the sender line.
std::string QPToUTF8(const std::string& s);

}  // namespace parsing
