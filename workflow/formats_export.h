// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export formats, in the order of the window's list: the one place that
// says which formats there are, what they are called and what writes them.

#include <span>
#include <string>
#include <string_view>

#include "workflow/tableau.h"

namespace workflow {

// Named by what it writes; its value is its index in the list.
enum class Format { CsvPointVirgule, CsvVirgule, XmlUtf8, XmlWindows, Xlsx };

struct FormatExport {
    Format format;
    std::string_view libelle;
    void (*ecris)(const TableauDepouillement& tableau, const std::string& NomFichier);
    std::string_view extension;  // the default one, with its dot
};

std::span<const FormatExport> FormatsExport();
// Nothing when `index` names no format.
const FormatExport* FormatDIndex(int index);
constexpr int IndexFormat(Format format)
{
    return static_cast<int>(format);
}

}  // namespace workflow
