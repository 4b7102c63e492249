// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How every French text of the program quotes a name and counts things.

#include <cstddef>
#include <string>
#include <string_view>

namespace workflow::messages {

// « texte », with the spaces French puts inside its quotes.
inline std::string Guillemets(std::string_view texte)
{
    return "« " + std::string(texte) + " »";
}

// "de Gmail", "d'Outlook.com": French elides "de" before a vowel.
inline std::string De(std::string_view nom)
{
    constexpr std::string_view Voyelles = "AEIOUYaeiouy";
    const bool voyelle = !nom.empty()
        && (Voyelles.find(nom.front()) != std::string_view::npos || nom.starts_with("\xC3\x89")
            || nom.starts_with("\xC3\xA9"));
    return (voyelle ? "d'" : "de ") + std::string(nom);
}

// "1 réponse", "0 réponse", "3 réponses": French takes the singular below 2.
inline std::string Nombre(std::size_t nombre, std::string_view singulier, std::string_view pluriel)
{
    return std::to_string(nombre) + " " + std::string(nombre > 1 ? pluriel : singulier);
}

// The button that gives up what a question or a long job was about.
inline constexpr const char* Annuler = "Annuler";

}  // namespace workflow::messages
