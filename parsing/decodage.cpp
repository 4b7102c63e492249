// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/decodage.h"

#include <string_view>

namespace parsing {

namespace {

// The escapes decoded, by the bytes they stand for: the lower-case accented
// letters of French (C3 followed by one of these bytes) and four characters
// written as one escape. Every other escape stays as written.
constexpr std::string_view SecondsOctetsDesLettres = "\xA0\xA2\xA4\xA7\xA8\xA9\xAA\xAB\xAE\xAF\xB4\xB6\xB9\xBB\xBC";
constexpr std::string_view OctetsSeuls = "\t ,=";
constexpr char PremierOctetDesLettres = '\xC3';

int ChiffreHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte written as "=" and two upper-case hexadecimal digits at `position`,
// or -1 when there is no such escape there.
int OctetEchappe(std::string_view texte, std::size_t position)
{
    if (position + 3 > texte.size() || texte[position] != '=')
        return -1;
    const int fort = ChiffreHexa(texte[position + 1]);
    const int faible = ChiffreHexa(texte[position + 2]);
    return fort < 0 || faible < 0 ? -1 : fort * 16 + faible;
}

bool EstParmi(int octet, std::string_view octets)
{
    return octet >= 0 && octets.find(static_cast<char>(octet)) != std::string_view::npos;
}

// Appends what the escape at `position` stands for and returns its length;
// 0 when it is not one of the decoded escapes.
std::size_t DecodeEchappement(std::string_view texte, std::size_t position, std::string& resultat)
{
    const int premier = OctetEchappe(texte, position);
    if (EstParmi(premier, OctetsSeuls)) {
        resultat.push_back(static_cast<char>(premier));
        return 3;
    }
    if (premier != static_cast<unsigned char>(PremierOctetDesLettres))
        return 0;
    const int second = OctetEchappe(texte, position + 3);
    if (!EstParmi(second, SecondsOctetsDesLettres))
        return 0;
    resultat.push_back(PremierOctetDesLettres);
    resultat.push_back(static_cast<char>(second));
    return 6;
}

// One left-to-right pass: no decoded escape overlaps another, and what the
// pass puts in is never read again, so an "=" put in for "=3D" never starts a
// further escape.
void AjouteQPToUTF8(std::string_view texte, std::string& resultat)
{
    std::size_t position = 0;
    while (position < texte.size()) {
        const auto egal = texte.find('=', position);
        if (egal == std::string_view::npos)
            break;
        resultat.append(texte.substr(position, egal - position));
        const std::size_t longueur = DecodeEchappement(texte, egal, resultat);
        if (longueur == 0)
            resultat.push_back('=');
        position = egal + (longueur == 0 ? 1 : longueur);
    }
    resultat.append(texte.substr(position));
}

}  // namespace

std::string QPToUTF8(const std::string& s)
{
    std::string resultat;
    resultat.reserve(s.size());
    AjouteQPToUTF8(s, resultat);
    return resultat;
}

}  // namespace parsing
