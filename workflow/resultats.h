// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the results of a tally show, computed once from the table: the
// window's page, talvorin-cli and the PDF report render this. It holds no
// reference to the table, so it can be computed on any thread from a copy.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workflow/interroges.h"
#include "workflow/synthese.h"
#include "workflow/tableau.h"

namespace workflow {

struct Resultats {
    std::string reference;
    std::size_t reponses = 0;  // rows of the table
    std::vector<SyntheseChamp> champs;
    // When a list of the people asked is kept for the tally folder.
    std::optional<ListeInterroges> interroges;
    std::optional<Participation> participation;
};

Resultats CalculeResultats(const TableauDepouillement& tableau);

// The reference the answers give, else the tally folder's name.
std::string ReferenceDuTableau(const TableauDepouillement& tableau);

}  // namespace workflow
