// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tally table as a spreadsheet file (XLSX): a sheet "Tableau" holding the
// table, numbers as numbers, and a sheet "Synthèse" holding its summary with
// formulas over the first sheet.

#include <cstddef>
#include <string>

#include "workflow/tableau.h"

namespace workflow {

// Written as the other exports are (see EnregistreTableauXML), and with the
// same errors; a table with more rows than a sheet holds is refused. Returns
// how many cells were cut at what a cell holds (32,767 characters).
std::size_t EnregistreTableauXLSX(const TableauDepouillement& tableau, const std::string& NomFichier);

}  // namespace workflow
