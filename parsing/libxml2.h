// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every reader over libxml2 shares.

namespace parsing {

// Sets up the parser's global tables once, before any thread uses them.
void PrepareLibxml2();

}  // namespace parsing
