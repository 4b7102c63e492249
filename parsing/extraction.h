#pragma once

#include <string>
#include <string_view>

#include "parsing/questionnaire.h"

namespace parsing {

// Sender and fields of an answer text file.
TQuestionnaire ExtraisLesChampsTxt(const std::string& NomFichier);
// The same from an answer text in memory, such as a correction not saved yet.
TQuestionnaire ExtraisLesChampsTexte(std::string_view texte);
// Sender and fields of a stored message, every line decoded first.
TQuestionnaire ExtraisLesChampsEml(const std::string& NomFichier);

} // namespace parsing
