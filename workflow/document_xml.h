#pragma once
// The XML table document, in either encoding of the export.

#include <string>

#include "workflow/tableau.h"
#include "workflow/texte_exporte.h"

namespace workflow {

// In Windows-1252 the declaration stays as it is, without an encoding.
std::string DocumentTableau(const TableauDepouillement& tableau, Codage codage);

} // namespace workflow
