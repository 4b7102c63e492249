// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/formats_export.h"

#include <array>

#include "esd/casse.h"

#include "workflow/classeur.h"
#include "workflow/exportation.h"
#include "workflow/messages_export.h"

namespace workflow {

namespace {

// Keeps the export formats in one constant table, where a row's position is the index by which
// callers ask for it. Small wrappers such as this one fix the separator, so that a writer taking
// three arguments fits the two-argument function pointer of a row. The index lookup hands out a
// pointer into that table, and the naming function reads the same rows to recognise extensions, so
// both follow when a row is added.
std::size_t EcritCsvPointVirgule(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    return EnregistreTableauCSV(tableau, NomFichier, ';');
}

std::size_t EcritCsvVirgule(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    return EnregistreTableauCSV(tableau, NomFichier, ',');
}

std::size_t EcritCsvUtf8(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    return EnregistreTableauCSVUtf8(tableau, NomFichier, ';');
}

// A workbook keeps every character, up to what a cell holds.
std::size_t EcritXlsx(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    return EnregistreTableauXLSX(tableau, NomFichier);
}

constexpr std::array Formats{
    FormatExport{Format::CsvPointVirgule, messages::FormatCsvPointVirgule, EcritCsvPointVirgule,
        messages::CaracteresPerdus, ".csv"},
    FormatExport{Format::CsvVirgule, messages::FormatCsvVirgule, EcritCsvVirgule, messages::CaracteresPerdus, ".csv"},
    FormatExport{Format::XmlUtf8, messages::FormatXmlUtf8, EnregistreTableauXML, messages::CaracteresPerdus, ".xml"},
    FormatExport{Format::XmlWindows, messages::FormatXmlWindows, EnregistreTableauXMLWindows,
        messages::CaracteresPerdus, ".xml"},
    FormatExport{Format::Xlsx, messages::FormatXlsx, EcritXlsx, messages::CellulesCoupees, ".xlsx"},
    FormatExport{Format::CsvUtf8, messages::FormatCsvUtf8, EcritCsvUtf8, messages::CaracteresPerdus, ".csv"},
};

// Evaluated during compilation: two rows swapped, or an enumerator inserted without its row in the
// same place, stop the build.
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

std::string NomAvecExtension(std::string_view nom, const FormatExport& format)
{
    const std::size_t barre = nom.find_last_of('/');
    // Equal to the size both for an empty name (0 and 0) and for one ending in a slash.
    const std::size_t debutNom = barre == std::string_view::npos ? 0 : barre + 1;
    if (debutNom == nom.size())
        return std::string(nom);
    // A dot that begins the name starts a hidden file's name, not an extension.
    const std::size_t point = nom.rfind('.');
    std::string_view base = nom;
    // In "dir.v2/notes" the last dot is at 3 and the name starts at 7, so that dot belongs to the
    // folder.
    if (point != std::string_view::npos && point > debutNom) {
        const std::string_view extension = nom.substr(point);
        if (esd::EgalSansCasse(extension, format.extension))
            return std::string(nom);
        // Only a known extension is cut: for ".xlsx", "bilan.csv" becomes "bilan.xlsx" but
        // "bilan.v2" becomes "bilan.v2.xlsx".
        for (const FormatExport& autre : Formats)
            if (esd::EgalSansCasse(extension, autre.extension))
                base = nom.substr(0, point);
    }
    return std::string(base) + std::string(format.extension);
}

const FormatExport* FormatDIndex(int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(Formats.size()))
        return nullptr;
    return &Formats[static_cast<std::size_t>(index)];
}

}  // namespace workflow
