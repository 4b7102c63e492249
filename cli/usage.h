// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The usage of talvorin-cli, whichever of its two programs prints it.

#include <string>

namespace cli {

// Prints the usage on standard error; the status for wrong arguments.
int ErreurUsage();
// The same with only the given lines of the usage.
int ErreurUsage(const std::string& lignes);

}  // namespace cli
