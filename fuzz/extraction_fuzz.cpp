// SPDX-License-Identifier: GPL-3.0-or-later
// Field extraction on arbitrary files: the record always keeps its shape.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "esd/nettoyage.h"
#include "fichier_fuzz.h"
#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "verifie_reponse.h"

// Runs the input through both extraction paths, as bytes decoded in memory by TexteDeReponse and
// as a file read as it stands, and has VerifieReponse abort on a record that breaks its rules. The
// temporary file lasts until return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::FichierFuzz fichier(std::string(reinterpret_cast<const char*>(data), size));
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    fuzz::VerifieReponse(parsing::ExtraisLesChampsTexte(parsing::TexteDeReponse(octets).texte));
    fuzz::VerifieReponse(parsing::ExtraisLesChampsTxt(fichier.chemin()));
    return 0;
}
