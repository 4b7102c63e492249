// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Unicode controls that change the direction of the text around them
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069): from an
// answer or a server's words they would turn what the user reads around
// ("dolor" shown "rolod"), so they are shown or dropped as control
// characters are.

#include <cstddef>
#include <string>
#include <string_view>

namespace esd {

// The length in bytes of the control that starts the UTF-8 text, else 0.
std::size_t LongueurControleBidi(std::string_view texte);

// The text without those controls.
std::string SansControlesBidi(std::string_view texte);

}  // namespace esd
