#pragma once

#include <string>
#include <vector>

#include "workflow/progression.h"

namespace workflow {

// Files every answer of the mail folder as an answer text file in its
// reference folder of the working folder. Returns the lines for the messages
// area, in order: one per created folder, then the count line.
std::vector<std::string> Collecte(const std::string& dossierCourrier,
                                  const std::string& dossierCorrigible,
                                  const Progression& progression = {});

} // namespace workflow
