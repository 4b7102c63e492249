// SPDX-License-Identifier: GPL-3.0-or-later
#include "affichage.h"

std::string Echappe(std::string_view texte)
{
    constexpr std::string_view Hexa = "0123456789ABCDEF";
    std::string affiche;
    affiche.reserve(texte.size());
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if ((octet >= 1 && octet < 32) || octet == 127) {
            affiche += "\\x";
            affiche += Hexa[octet >> 4];
            affiche += Hexa[octet & 0xF];
        } else {
            affiche.push_back(c);
        }
    }
    return affiche;
}
