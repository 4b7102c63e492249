// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "parsing/questionnaire.h"

namespace parsing {

// Sender and fields of an answer text file.
TQuestionnaire ExtraisLesChampsTxt(const std::string& NomFichier);
// The same from the text of an answer text file held in memory.
TQuestionnaire ExtraisLesChampsTexte(std::string_view texte);

// The sender as a file name, from a sender line ("From: …") left-trimmed.
std::string ExpediteurDeLaLigne(const std::string& ligne);

}  // namespace parsing
