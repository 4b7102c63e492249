// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace esd {

// A line typed on the terminal without showing it, after `invite` on the
// standard error; nothing when the standard input is no terminal.
std::optional<std::string> DemandeSansEcho(const std::string& invite);

}  // namespace esd
