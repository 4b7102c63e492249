// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "workflow/tableau.h"

namespace workflow {

// The XML table document, in UTF-8.
std::string DocumentXML(const TableauDepouillement& tableau);

// Each writes its file while it builds it, into a temporary file of the same
// folder that replaces any file of that name only once complete, and throws
// ErreurFichier naming the file (or saying that no name was given) when it
// cannot: a failed export leaves the previous file as it was.
void EnregistreTableauXML(const TableauDepouillement& tableau, const std::string& NomFichier);
// The same document in Windows-1252.
void EnregistreTableauXMLWindows(const TableauDepouillement& tableau, const std::string& NomFichier);
void EnregistreTableauCSV(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep);

// The export of the format list's item `index` (see FormatsExport); any
// other index does nothing.
void ExporteTableau(const TableauDepouillement& tableau, int index, const std::string& NomFichier);

}  // namespace workflow
