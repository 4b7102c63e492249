// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workflow/progression.h"
#include "workflow/tableau.h"

namespace workflow {

// Rebuilds the table from the "*.txt" answer text files of `dossier`, which
// becomes the tally folder: one row per answer holding at least one field.
// Returns the lines for the messages area: what the table now holds, each
// file that gave no row, and whether the tally was stopped.
std::vector<std::string> Depouille(
    TableauDepouillement& tableau, const std::string& dossier, const Progression& progression = {});

// Why `dossier` cannot be tallied (no folder named, or no folder of that
// name), in the messages area's words; nothing when it can.
std::optional<std::string> DepouillementImpossible(const std::string& dossier);

}  // namespace workflow
