// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "parsing/extraction.h"
#include "workflow/tableau.h"

namespace workflow {

// An answer as a row: sender, count, then its fields, the rest of the row
// empty; a text without sender line gives an empty row.
struct LigneDeReponse {
    int nombreDeChamps = -1;
    CellulesLigne cellules;
};
LigneDeReponse LigneDe(const parsing::Extracteur& reponse);

// Writes an answer into row `ligne`. Columns are added, without headers,
// when the answer has more fields than the table has room for.
void EcritReponse(TableauDepouillement& tableau, int ligne, LigneDeReponse reponse);

}  // namespace workflow
