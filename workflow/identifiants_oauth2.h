// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The OAuth2 client identifiers this build was given (CMake cache variables
// TALVORIN_OAUTH2_<NAME> and TALVORIN_OAUTH2_<NAME>_SECRET): a distributor
// registers the application with a provider and builds with its identifier.

#include <string>
#include <string_view>

namespace workflow {

struct IdentifiantOAuth2 {
    std::string identifiant;
    std::string secret;
};

// Empty for a name the build was given nothing for.
IdentifiantOAuth2 IdentifiantDuReglage(std::string_view reglage);

}  // namespace workflow
