// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The XML table document, in either encoding of the export.

#include <string>

#include "workflow/tableau.h"
#include "workflow/texte_exporte.h"

namespace workflow {

// The document appended to `document`, in its encoding, which the
// declaration names when it is Windows-1252. Every cell is kept; the
// characters XML forbids become U+FFFD ("?" in Windows-1252).
void AjouteDocumentTableau(TexteExporte& document, const TableauDepouillement& tableau);

}  // namespace workflow
