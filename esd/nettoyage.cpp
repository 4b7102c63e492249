// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/nettoyage.h"

namespace esd {

std::string OteCaractIllegaux(const std::string& s)
{
    std::string resultat;
    resultat.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '<':
            resultat.push_back('(');
            break;
        case '>':
            resultat.push_back(')');
            break;
        case '"':
        case ':':
        case '/':
        case '\\':
        case '?':
        case '*':
        case '|':
            break;
        default:
            resultat.push_back(c);
        }
    }
    return resultat;
}

bool EstBlanc(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view OteBlancsDebut(std::string_view s)
{
    std::size_t debut = 0;
    while (debut < s.size() && EstBlanc(s[debut]))
        ++debut;
    return s.substr(debut);
}

std::string_view OteBlancs(std::string_view s)
{
    s = OteBlancsDebut(s);
    std::size_t fin = s.size();
    while (fin > 0 && EstBlanc(s[fin - 1]))
        --fin;
    return s.substr(0, fin);
}

}  // namespace esd
