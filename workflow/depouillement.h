#pragma once

#include <string>

#include "workflow/progression.h"
#include "workflow/tableau.h"

namespace workflow {

// Rebuilds the table from the "*.txt" answer text files of `dossier`, which
// becomes the tally folder: one row per answer holding at least one field.
void Depouille(TableauDepouillement& tableau, const std::string& dossier,
               const Progression& progression = {});

} // namespace workflow
