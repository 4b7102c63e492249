// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export formats, in the order of the window's list: the one place that
// says which formats there are, what they are called and what writes them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "workflow/tableau.h"

namespace workflow {

// Named by what it writes; its value is its index in the list.
enum class Format { CsvPointVirgule, CsvVirgule, XmlUtf8, XmlWindows, Xlsx, CsvUtf8 };

struct FormatExport {
    Format format;
    std::string_view libelle;
    // Returns how many cells lost characters: those the format's encoding
    // lacks, or those past what a cell holds.
    std::size_t (*ecris)(const TableauDepouillement& tableau, const std::string& NomFichier);
    // The warning for that many cells.
    std::string (*avertissement)(std::size_t cellules);
    std::string_view extension;  // the default one, with its dot
};

std::span<const FormatExport> FormatsExport();
// Nothing when `index` names no format.
const FormatExport* FormatDIndex(int index);
constexpr int IndexFormat(Format format)
{
    return static_cast<int>(format);
}

// `nom` ending with the extension of `format`: one of the formats' extensions
// (letter case aside) gives way to it, a name without one gets it. A name
// that ends in a folder, or is empty, comes back as it was.
std::string NomAvecExtension(std::string_view nom, const FormatExport& format);

}  // namespace workflow
