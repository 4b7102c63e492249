// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mail folder names as IMAP spells them: modified UTF-7 (RFC 3501, 5.1.3),
// where "R&AOk-ponses" is "Réponses".

#include <optional>
#include <string>
#include <string_view>

namespace parsing {

// The UTF-8 name; nothing for a name that is not valid modified UTF-7.
std::optional<std::string> DecodeUtf7Imap(std::string_view nom);
// The modified UTF-7 name; nothing for text that is not valid UTF-8.
std::optional<std::string> EncodeUtf7Imap(std::string_view nom);

}  // namespace parsing
