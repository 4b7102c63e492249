// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/formats_export.h"

#include <array>

#include "workflow/classeur.h"
#include "workflow/exportation.h"
#include "workflow/messages_export.h"

namespace workflow {

namespace {

void EcritCsvPointVirgule(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    EnregistreTableauCSV(tableau, NomFichier, ';');
}

void EcritCsvVirgule(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    EnregistreTableauCSV(tableau, NomFichier, ',');
}

constexpr std::array Formats{
    FormatExport{Format::CsvPointVirgule, messages::FormatCsvPointVirgule, EcritCsvPointVirgule, ".csv"},
    FormatExport{Format::CsvVirgule, messages::FormatCsvVirgule, EcritCsvVirgule, ".csv"},
    FormatExport{Format::XmlUtf8, messages::FormatXmlUtf8, EnregistreTableauXML, ".xml"},
    FormatExport{Format::XmlWindows, messages::FormatXmlWindows, EnregistreTableauXMLWindows, ".xml"},
    FormatExport{Format::Xlsx, messages::FormatXlsx, EnregistreTableauXLSX, ".xlsx"},
};

constexpr bool RangesParIndex()
{
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (IndexFormat(Formats[i].format) != static_cast<int>(i))
            return false;
    return true;
}
static_assert(RangesParIndex(), "each format stands at its own index");

}  // namespace

std::span<const FormatExport> FormatsExport()
{
    return Formats;
}

const FormatExport* FormatDIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(Formats.size()))
        return nullptr;
    return &Formats[static_cast<std::size_t>(index)];
}

}  // namespace workflow
