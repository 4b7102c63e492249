// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "workflow/progression.h"

namespace workflow {

// Files every answer of the mail folder as an answer text file in its
// reference folder of the working folder. Returns the lines for the messages
// area, in order: one per created folder, the count line, then the report:
// a line for each message that gave no new answer text file, and a summary.
std::vector<std::string> Collecte(
    const std::string& dossierCourrier, const std::string& dossierCorrigible, const Progression& progression = {});

}  // namespace workflow
