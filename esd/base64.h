// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base64 (RFC 4648), for what the program writes itself: SASL's login forms,
// PKCE's values.

#include <string>
#include <string_view>

namespace esd {

// Section 4, padded with "=".
std::string Base64(std::string_view octets);
// Section 5: the URL alphabet, no padding.
std::string Base64Url(std::string_view octets);

}  // namespace esd
