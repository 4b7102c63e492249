// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

// Its lines of the usage.
// talvorin-cli collecter [--ca FICHIER] [--delai SECONDES] imaps://… DOSSIER_CORRIGIBLE:
// the exit status, or nothing when the arguments name no mail server.
std::optional<int> CollecteServeur(const std::vector<std::string>& arguments);

}  // namespace cli
