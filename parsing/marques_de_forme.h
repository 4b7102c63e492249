// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks composers write into the plain version of a reply for what was
// bold, italic or underlined in the HTML one (Gmail, Thunderbird: "*1*",
// "/1/", "_1_"), even across a field marker when the bar was bolded too
// ("-*|  2  |*-"). Where a reply has both versions and they differ by such
// marks alone, the HTML holds what was typed.

#include <string>
#include <string_view>

#include "parsing/questionnaire.h"

namespace parsing {

// Whether the plain answer text `texte`, which gives `champs`, may hold such
// marks: one stands against a bar or inside a field.
bool PeutPorterDesMarques(std::string_view texte, const TQuestionnaire& champs);

bool MemesChamps(const TQuestionnaire& a, const TQuestionnaire& b);

// Whether two answer texts give the same fields once every such mark and
// every blank are left aside: the two versions wrap lines differently.
bool MemesChampsAuxMarquesPres(std::string a, std::string b);

}  // namespace parsing
