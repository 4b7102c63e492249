// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "workflow/comptes_collecte.h"
#include "workflow/progression.h"
#include "workflow/source_courrier.h"

namespace workflow {

// Files every answer of the source as an answer text file in its reference
// folder of the working folder, in the source's order: the first reply of a
// sender is the one kept.
ResultatCollecte Collecte(
    const SourceCourrier& source, const std::string& dossierCorrigible, const Progression& progression = {});

// The same for the mail folder the user chose (see DossierCourrier); the
// lines begin with one naming both folders.
ResultatCollecte Collecte(
    const std::string& dossierCourrier, const std::string& dossierCorrigible, const Progression& progression = {});

}  // namespace workflow
