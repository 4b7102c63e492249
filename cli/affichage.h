// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text printed on the terminal, where parts of it come from messages that
// strangers wrote.

#include <string>
#include <string_view>

// The text with each control character (bytes 1 to 31 and 127) written as
// "\xHH", so that no escape sequence of a message retitles the terminal or
// erases what was printed before.
std::string Echappe(std::string_view texte);
