// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// No-break spaces in a plain-text part. Webmails such as Yahoo Mail write a
// run of typed spaces as no-break and plain spaces by turns ("2\u00a0 \u00a0"):
// where such a run begins or ends a line, or touches a field marker, a person
// sees blanks. Between two words a no-break space stays what it is (French
// typography puts one before ":" and "?").

#include <string>

namespace parsing {

// The text with the no-break spaces (U+00A0, U+202F) of those runs turned
// into spaces.
std::string InsecablesDesBordsEnEspaces(std::string texte);

}  // namespace parsing
