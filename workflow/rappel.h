// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reminder to the people who have not answered yet.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/interroges.h"
#include "workflow/tableau.h"

namespace workflow {

// The longest mailto: link handed to the desktop. Windows hands at most 2,048
// characters of a link to the mail program and Outlook takes no more; other
// programs take more: below this, every common one opens the whole link.
inline constexpr std::size_t LongueurMaxLien = 2000;

// For the clipboard: the addresses separated as a mail program's address
// field takes them.
std::string AdressesACopier(const std::vector<std::string>& adresses);

// The questionnaire's subject: the one of the message sent when the list
// came from it, else the reference (see ReferenceDuTableau).
std::string ObjetDuQuestionnaire(const ListeInterroges& liste, const TableauDepouillement& tableau);

// "mailto:" with the addresses in Bcc and the subject prefixed "Rappel : ".
std::string LienRappel(const std::vector<std::string>& adresses, std::string_view objet);

bool LienTropLong(std::string_view lien);

}  // namespace workflow
