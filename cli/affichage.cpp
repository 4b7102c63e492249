// SPDX-License-Identifier: GPL-3.0-or-later
#include "affichage.h"

#include "esd/controles_bidi.h"

namespace {

void AjouteOctetEchappe(std::string& affiche, unsigned char octet)
{
    constexpr std::string_view Hexa = "0123456789ABCDEF";
    affiche += "\\x";
    affiche += Hexa[octet >> 4];
    affiche += Hexa[octet & 0xF];
}

}  // namespace

std::string Echappe(std::string_view texte)
{
    std::string affiche;
    affiche.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();) {
        // A control of direction is shown by its bytes, as a control is.
        if (const std::size_t controle = esd::LongueurControleBidi(texte.substr(i))) {
            for (const char c : texte.substr(i, controle))
                AjouteOctetEchappe(affiche, static_cast<unsigned char>(c));
            i += controle;
            continue;
        }
        const auto octet = static_cast<unsigned char>(texte[i]);
        if ((octet >= 1 && octet < 32) || octet == 127)
            AjouteOctetEchappe(affiche, octet);
        else
            affiche.push_back(texte[i]);
        ++i;
    }
    return affiche;
}
