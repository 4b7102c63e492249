// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text a reader sees in an HTML message part.

#include <string>
#include <string_view>

namespace parsing {

// The text of an HTML document or fragment written in UTF-8, lines separated
// by "\n": tags dropped, entities decoded, a line per line break and per
// block, blanks collapsed as a browser shows them, preformatted text kept as
// written, and each line of quoted text ("blockquote") preceded by "> " per
// level of quoting, up to ProfondeurCitationMax marks. Bytes that are not
// UTF-8 are read as Windows-1252; a NUL comes out as U+FFFD. A text that
// would pass TailleTexteAdmise(html.size()) bytes is cut one byte past it,
// which its size then tells.
std::string HtmlVersTexte(std::string_view html);

}  // namespace parsing
