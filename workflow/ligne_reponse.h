// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "parsing/questionnaire.h"
#include "workflow/tableau.h"

namespace workflow {

// Writes an answer into row `ligne`: sender, count, then its fields, the rest
// of the row empty; a text without sender line leaves the whole row empty.
// Columns are added, without headers, when the answer has more fields than
// the table has room for.
void EcritReponse(TableauDepouillement& tableau, int ligne, const parsing::TQuestionnaire& reponse);

}  // namespace workflow
