// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace esd {

// Writes to the disk everything written so far on the file system that holds
// the folder: once per batch of files rather than once per file.
bool SynchroniseDisque(const std::string& dossier);

}  // namespace esd
