// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unpredictable values and digests for sign-in by OAuth2 (RFC 7636).

#include <cstddef>
#include <optional>
#include <string>

namespace esd {

// `nombre` bytes from the system's random source; nothing if it fails.
std::optional<std::string> OctetsAleatoires(std::size_t nombre);
// Base64 with the URL alphabet and no padding (RFC 4648, section 5).
std::string Base64Url(const std::string& octets);
// The 32 bytes of SHA-256.
std::string Sha256(const std::string& octets);

}  // namespace esd
