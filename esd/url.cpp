// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/url.h"

namespace esd {

// Turns text into percent-encoded form and back, one byte at a time, whatever the text's encoding.
// The form builder encodes each name and value before joining them, so a "&" or "=" inside one
// cannot pass for a separator. The decoder relies on the digit reader's -1 to tell a real escape
// from a stray "%".
int ValeurHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string DecodeFormulaire(const std::string& texte)
{
    std::string decode;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '+') {
            decode += ' ';
        } else if (texte[i] == '%' && i + 2 < texte.size() && ValeurHexa(texte[i + 1]) >= 0
            && ValeurHexa(texte[i + 2]) >= 0) {
            // "%C3" gives 12 * 16 + 3 = 195, a single byte.
            decode += static_cast<char>(ValeurHexa(texte[i + 1]) * 16 + ValeurHexa(texte[i + 2]));
            i += 2;
        } else {
            decode += texte[i];
        }
    }
    return decode;
}

std::string EncodeUrl(const std::string& texte)
{
    constexpr const char* Chiffres = "0123456789ABCDEF";
    std::string encode;
    for (const char caractere : texte) {
        // Unsigned, as a negative char shifted right would index before the digits.
        const auto octet = static_cast<unsigned char>(caractere);
        if ((octet >= 'a' && octet <= 'z') || (octet >= 'A' && octet <= 'Z') || (octet >= '0' && octet <= '9')
            || octet == '-' || octet == '.' || octet == '_' || octet == '~') {
            encode += caractere;
        } else {
            encode += '%';
            encode += Chiffres[octet >> 4];
            encode += Chiffres[octet & 15];
        }
    }
    return encode;
}

std::string FormulaireUrl(const std::vector<std::pair<std::string, std::string>>& champs)
{
    std::string formulaire;
    for (const auto& [nom, valeur] : champs) {
        // Even an empty name and value leave "=", so only the first field goes without "&".
        if (!formulaire.empty())
            formulaire += '&';
        formulaire += EncodeUrl(nom) + "=" + EncodeUrl(valeur);
    }
    return formulaire;
}

}  // namespace esd
