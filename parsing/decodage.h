#pragma once

#include <string>

namespace parsing {

// Decodes the quoted-printable escapes of the French lower-case accented
// letters, tab, space, comma and equals sign; leaves every other byte alone.
std::string QPToUTF8(const std::string& s);

} // namespace parsing
