// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quoted text in a reply: the lines a mail program quotes ("> ") and the
// header it puts above a quoted message ("Le … a écrit :", "-----Message
// d'origine-----", an Outlook "De : … Envoyé : …" block).

#include <cstddef>
#include <string_view>
#include <vector>

namespace parsing {

bool EstLigneCitee(std::string_view ligne);

// The line without its quote marks and the blanks between them.
std::string_view SansMarquesDeCitation(std::string_view ligne);

enum class Citation {
    Aucune,
    // "Le … a écrit :" over quoted lines that carry their marks.
    Attribution,
    // A separator, an Outlook block, or "Le … a écrit :" over an original
    // without marks: every line after it is quoted.
    Message,
};

// What the line at `indice` opens; its header may run over the following lines.
Citation CitationOuverte(const std::vector<std::string_view>& lignes, std::size_t indice);

}  // namespace parsing
