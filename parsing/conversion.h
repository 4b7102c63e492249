// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace parsing {

// Writes the answer text file of a stored message. True when the file
// already existed or was written in full from a message read in full; a
// message beyond the limits of limites.h writes nothing.
bool EmlToTxt(const std::string& EmlFile, const std::string& TxtFile);

enum class Classement { Ecrit, Existait, Echec };

// Writes an answer text file that does not exist yet, whole or not at all:
// the text goes to a temporary file of the same folder, which takes the name
// only if no file has it, so that an existing answer is never replaced and an
// interrupted write never leaves half an answer under that name.
Classement ClasseReponse(const std::string& TxtFile, std::string_view texte);

}  // namespace parsing
