// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>

#include "parsing/extraction.h"
#include "parsing/limites.h"
#include "workflow/tableau.h"

namespace workflow {

// An answer as a row: sender, count, then its fields, the rest of the row
// empty; a text without sender line gives an empty row. Beside it, the label
// of each field that a tally still looks for, from the first field on.
struct LigneDeReponse {
    int nombreDeChamps = -1;
    CellulesLigne cellules;
    CellulesLigne libelles;
};
LigneDeReponse LigneDe(const parsing::Extracteur& reponse);

// Whether a tally knows the label of each field already, from the first on.
using LibellesConnus = std::array<std::atomic<bool>, parsing::MaxChamps>;
// The labels of the answer's fields that `connus` does not know, empty for
// the others: once every label is known, a row carries none.
CellulesLigne LibellesInconnus(const parsing::Extracteur& reponse, const LibellesConnus& connus);

// Writes an answer into row `ligne`. Columns are added, without headers,
// when the answer has more fields than the table has room for.
void EcritReponse(TableauDepouillement& tableau, int ligne, LigneDeReponse reponse);

}  // namespace workflow
