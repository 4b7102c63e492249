// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

// talvorin-cli envoyer [OPTIONS] DOSSIER_REFERENCE [LISTE] imaps://…/ENVOYES
// talvorin-cli relance --envoyer [OPTIONS] DOSSIER_REFERENCE imaps://…/ENVOYES
// The exit status, or nothing when the arguments are not of these commands.
std::optional<int> Envoyer(const std::vector<std::string>& arguments);
std::optional<int> RelanceEnvoyer(const std::vector<std::string>& arguments);

}  // namespace cli
