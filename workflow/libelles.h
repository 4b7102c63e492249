// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions of a questionnaire, read back from its answers.

#include <string>
#include <vector>

namespace workflow {

// For each field of the answer text file, in order from field 1 (the
// reference), the text that stands before its start marker on the same line,
// after any field ending earlier on that line, without its blanks and a final
// ":"; "14-17 mai :  -|2|-" gives "14-17 mai". Fields are found as the tally
// finds them. Empty when the file cannot be read or has no sender line.
std::vector<std::string> LibellesDesChamps(const std::string& NomFichier);

// The label of each of the fields 1 to `nombre` taken from the first answer
// text file of `dossier` that has one, in the tally's order; empty for a
// field that none has.
std::vector<std::string> LibellesDuDossier(const std::string& dossier, int nombre);

}  // namespace workflow
