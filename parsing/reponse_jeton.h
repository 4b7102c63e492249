// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON an OAuth2 token endpoint answers (RFC 6749, sections 5.1 and
// 5.2): untrusted input, read with nlohmann's JSON library.

#include <optional>
#include <string>
#include <string_view>

namespace parsing {

struct ReponseJeton {
    std::string jetonAcces;
    // Empty when the server sent none (it keeps the one in use).
    std::string jetonRafraichissement;
    // Seconds; 0 when not said.
    long long expireDans = 0;
    // The error code of a refusal ("invalid_grant"…); empty on success.
    std::string erreur;
};

// Nothing for a document that is no JSON object, or that holds neither a
// bearer access token nor an error code.
std::optional<ReponseJeton> LisReponseJeton(std::string_view json);

}  // namespace parsing
