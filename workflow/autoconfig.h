// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The servers of a domain the providers' table does not know, from the file
// the domain publishes for mail programs:
// https://autoconfig.DOMAIN/mail/config-v1.1.xml, over verified TLS only.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "workflow/fournisseurs.h"

namespace workflow {

struct OptionsAutoconfig {
    // One more certificate authority trusted, for a server of one's own.
    std::string autorite;
    // 443 but for a test server.
    unsigned port = 443;
    std::chrono::milliseconds delai{10000};
    std::function<bool()> continuer;
};

// Nothing when the domain publishes no such file, or one that cannot be
// read (malformed, too large, declaring entities, redirected elsewhere);
// the servers only, never a way to sign in by another page.
std::optional<FournisseurCourrier> AutoconfigDuDomaine(const std::string& domaine, const OptionsAutoconfig& options);

}  // namespace workflow
