// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace workflow {

// The folder `nom` of the program's data folder, created when missing, named
// after the window so that it and talvorin-cli share it; empty when there can
// be none.
std::string DossierDeDonnees(const std::string& nom);

}  // namespace workflow
