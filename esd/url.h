// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Percent-encoding of URLs and forms (RFC 3986, application/x-www-form-urlencoded).

#include <string>
#include <utility>
#include <vector>

namespace esd {

// RFC 3986 unreserved characters kept, every other byte as %XX.
std::string EncodeUrl(const std::string& texte);
// "a=b&c=d", each name and value percent-encoded.
std::string FormulaireUrl(const std::vector<std::pair<std::string, std::string>>& champs);
// A form's or query's value: %XX as its byte, "+" as a blank; a "%" not
// followed by two hexadecimal digits stays as it is.
std::string DecodeFormulaire(const std::string& texte);
// 0 to 15 for a hexadecimal digit, else -1.
int ValeurHexa(char c);

}  // namespace esd
