// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

// Becomes talvorin-cli-courrier with the same arguments; returns only when it
// cannot be started, having said so on standard error, with the status.
int LanceAuxiliaire(char** argv);

}  // namespace cli
