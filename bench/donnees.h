// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data the benchmarks work on, generated afresh with a fixed seed.

#include <cstddef>
#include <filesystem>
#include <string>

#include "workflow/tableau.h"

namespace bench {

// The number given by the environment variable, or `defaut`: the smoke run
// under ctest asks for a few only.
std::size_t Nombre(const char* variable, std::size_t defaut);

// A folder removed with its content when the program ends.
const std::filesystem::path& DossierDuBanc();

// A reference folder of `nombre` answer text files as the collection writes
// them: header lines, a plain-text body, five fields, CR LF line breaks.
// Made once per program run.
const std::string& DossierDeReponses(std::size_t nombre);

// A table of `lignes` answer rows and `colonnes` columns, with accented
// letters, separators and numbers in its cells.
workflow::TableauDepouillement TableauDe(std::size_t lignes, int colonnes);

}  // namespace bench
