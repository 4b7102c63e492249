#pragma once

#include <string>

#include "workflow/tableau.h"

namespace workflow {

// The items of the format list, in order.
enum class FormatExport { CsvPointVirgule = 0, CsvVirgule = 1, XmlUtf8 = 2, XmlWindows = 3 };

// The XML table document, in UTF-8.
std::string DocumentXML(const TableauDepouillement& tableau);

// Each writes its file in one piece, replacing any file of that name, and
// throws ErreurFichier naming the file (or saying that no name was given)
// when it cannot.
void EnregistreTableauXML(const TableauDepouillement& tableau, const std::string& NomFichier);
void EnregistreTableauCSV(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep);

// The export of the format list's item `index`; any other index does nothing.
void ExporteTableau(const TableauDepouillement& tableau, int index, const std::string& NomFichier);

} // namespace workflow
