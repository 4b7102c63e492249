// SPDX-License-Identifier: GPL-3.0-or-later
// Field extraction on arbitrary messages and answer files, as the collection
// and the tally read them: the answer always keeps its shape, and each field
// its label.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "verifie_reponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    const std::string texte = parsing::TexteDeReponse(octets).texte;
    fuzz::VerifieReponse(parsing::ExtraisReponse(texte), texte);
    // An answer file as the tally reads it: its bytes reordered in place.
    std::string fichier(octets);
    parsing::Extracteur extracteur;
    extracteur.extrais(std::span<char>(fichier.data(), fichier.size()));
    fuzz::VerifieReponse(extracteur, octets);
    return 0;
}
