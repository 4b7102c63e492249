// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of a list of people asked, on any bytes: pasted text, CSV,
// vCard and a sent message. Every address they give must be one the address
// finder gives back whole, and the reminder link must hold no raw byte that
// would change what it says.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workflow/interroges.h"
#include "workflow/rappel.h"

namespace {

void Verifie(const workflow::ListeInterroges& liste)
{
    for (const std::string& adresse : liste.adresses) {
        const auto relues = workflow::AdressesDuTexte(adresse);
        if (relues.size() != 1 || relues.front() != adresse)
            std::abort();
    }
    const std::string lien = workflow::LienRappel(liste.adresses, liste.objet);
    for (const char c : lien.substr(7)) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet <= 32 || octet >= 127 || c == '#' || c == '"' || c == '<' || c == '>')
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    Verifie(workflow::InterrogesDuTexte(octets));
    Verifie(workflow::InterrogesDuCsv(octets));
    Verifie(workflow::InterrogesDuVCard(octets));
    Verifie(workflow::InterrogesDuMessage(octets));
    return 0;
}
