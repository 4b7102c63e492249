#pragma once

#include <string>

#include "parsing/questionnaire.h"

namespace parsing {

// Sender and fields of an answer text file.
TQuestionnaire ExtraisLesChampsTxt(const std::string& NomFichier);
// Sender and fields of a stored message, every line decoded first.
TQuestionnaire ExtraisLesChampsEml(const std::string& NomFichier);

} // namespace parsing
