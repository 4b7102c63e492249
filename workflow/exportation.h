// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "workflow/tableau.h"

namespace workflow {

// Each writes its file while it builds it, into a temporary file of the same
// folder that replaces any file of that name only once complete, and throws
// ErreurFichier naming the file (or saying that no name was given) when it
// cannot: a failed export leaves the previous file as it was. Each returns
// how many cells lost characters that its encoding lacks (none in UTF-8).
std::size_t EnregistreTableauXML(const TableauDepouillement& tableau, const std::string& NomFichier);
// The same document in Windows-1252.
std::size_t EnregistreTableauXMLWindows(const TableauDepouillement& tableau, const std::string& NomFichier);
std::size_t EnregistreTableauCSV(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep);
// The same in UTF-8, behind a byte-order mark.
std::size_t EnregistreTableauCSVUtf8(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep);

// The export of the format list's item `index` (see FormatsExport); any
// other index does nothing. Returns what the format's writer returns.
std::size_t ExporteTableau(const TableauDepouillement& tableau, int index, const std::string& NomFichier);

}  // namespace workflow
