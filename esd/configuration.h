// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace esd {

// Per-user data folder (created when missing) followed by the executable's
// name and a separator; the executable's own folder when no data folder can
// be had.
std::string DossierConfiguration(const std::string& cheminExecutable);

}  // namespace esd
