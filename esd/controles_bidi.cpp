// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/controles_bidi.h"

namespace esd {

std::size_t LongueurControleBidi(std::string_view texte)
{
    if (texte.starts_with("\xd8\x9c"))
        return 2;
    if (texte.size() < 3 || texte[0] != '\xe2')
        return 0;
    const auto deuxieme = static_cast<unsigned char>(texte[1]);
    const auto troisieme = static_cast<unsigned char>(texte[2]);
    const bool marques = deuxieme == 0x80 && (troisieme == 0x8e || troisieme == 0x8f);
    const bool enchassements = deuxieme == 0x80 && troisieme >= 0xaa && troisieme <= 0xae;
    const bool isolats = deuxieme == 0x81 && troisieme >= 0xa6 && troisieme <= 0xa9;
    return marques || enchassements || isolats ? 3 : 0;
}

std::string SansControlesBidi(std::string_view texte)
{
    std::string propre;
    propre.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();) {
        if (const std::size_t controle = LongueurControleBidi(texte.substr(i))) {
            i += controle;
            continue;
        }
        propre += texte[i++];
    }
    return propre;
}

}  // namespace esd
