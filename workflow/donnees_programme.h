// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace workflow {

// The folder, made when missing: true once it is there, whoever made it (two
// programs starting at once may both find it missing).
bool CreeDossierManquant(const std::string& chemin);

// The folder `nom` of the program's data folder, created when missing, named
// after the window so that it and talvorin-cli share it; empty when there can
// be none.
std::string DossierDeDonnees(const std::string& nom);

}  // namespace workflow
