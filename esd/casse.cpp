// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/casse.h"

#include <algorithm>

namespace esd {

namespace {

char Majuscule(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool MemeLettre(char a, char b)
{
    return Majuscule(a) == Majuscule(b);
}

}  // namespace

bool EgalSansCasse(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), MemeLettre);
}

bool CommenceSansCasse(std::string_view texte, std::string_view debut)
{
    return texte.size() >= debut.size() && EgalSansCasse(texte.substr(0, debut.size()), debut);
}

std::size_t TrouveSansCasse(std::string_view texte, std::string_view motif)
{
    const auto trouve = std::search(texte.begin(), texte.end(), motif.begin(), motif.end(), MemeLettre);
    return trouve == texte.end() && !motif.empty() ? std::string_view::npos
                                                   : static_cast<std::size_t>(trouve - texte.begin());
}

}  // namespace esd
