// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer text file of a stored message: its header lines decoded, an
// empty line, then the respondent's text in UTF-8, lines joined by CR LF.
// A message whose own text holds no field but that carries a reply as an
// attachment gives that reply's.

#include <cstddef>
#include <string>
#include <string_view>

#include "parsing/message_mime.h"

namespace parsing {

// What makes a message larger than any real reply (see limites.h).
enum class Exces { Aucun, EnTete, Texte };

struct TexteReponse {
    // False for bytes that are no mail message; nothing else is then set.
    bool estMessage = false;
    // A message beyond the limits gives neither text nor sender.
    Exces exces = Exces::Aucun;
    std::string texte;
    // The name the answer text file had under the earlier reading of the
    // sender line, so that answers filed then are recognised; empty without
    // a sender line.
    std::string expediteurAncien;
    std::string messageId;
};

TexteReponse TexteDeReponse(std::string_view message);
// The same from the message as read already, `taille` bytes long.
TexteReponse TexteDeReponse(const MessageMime& message, std::size_t taille);

// The sender line's value for a display name and an address: "Name <address>",
// or the bare address when there is no name or it repeats the address; the
// name's runs of blanks are folded into one space.
std::string ValeurExpediteur(std::string_view nom, std::string_view adresse);

}  // namespace parsing
