// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workflow/progression.h"
#include "workflow/tableau.h"

namespace workflow {

// What a tally did, counted.
struct ComptesDepouillement {
    bool dossierAbsent = false;
    bool interrompu = false;
    // The answer text files listed, and of them those read before a stop.
    std::size_t fichiers = 0;
    std::size_t lus = 0;
    std::size_t reponses = 0;
    std::size_t sansLigne = 0;
};

struct ResultatDepouillement {
    ComptesDepouillement comptes;
    // For the messages area: what the table now holds, each file that gave
    // no row, and whether the tally was stopped.
    std::vector<std::string> lignes;
};

// Rebuilds the table from the "*.txt" answer text files of `dossier`, which
// becomes the tally folder: one row per answer holding at least one field.
ResultatDepouillement Depouille(
    TableauDepouillement& tableau, const std::string& dossier, const Progression& progression = {});

// Why `dossier` cannot be tallied (no folder named, or no folder of that
// name), in the messages area's words; nothing when it can.
std::optional<std::string> DepouillementImpossible(const std::string& dossier);

}  // namespace workflow
