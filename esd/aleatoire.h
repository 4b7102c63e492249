// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unpredictable values and digests for sign-in by OAuth2 (RFC 7636).

#include <cstddef>
#include <optional>
#include <string>

namespace esd {

// `nombre` bytes from the system's random source; nothing if it fails.
std::optional<std::string> OctetsAleatoires(std::size_t nombre);
// The 32 bytes of SHA-256.
std::string Sha256(const std::string& octets);

}  // namespace esd
