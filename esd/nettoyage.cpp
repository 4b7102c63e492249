// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/nettoyage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace esd {

namespace {

// Bytes a terminal or a shell would act on. NUL is left to the callers,
// which refuse a name holding one.
bool EstCaractereDeControle(char c)
{
    return (c >= 1 && c < 32) || c == 127;
}

// FNV-1a, 64 bits: fixed forever, since files already filed bear it.
std::uint64_t Empreinte(std::string_view octets)
{
    std::uint64_t empreinte = 0xcbf29ce484222325ULL;
    for (const char c : octets) {
        empreinte ^= static_cast<unsigned char>(c);
        empreinte *= 0x100000001b3ULL;
    }
    return empreinte;
}

bool EstSuiteUtf8(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string NomBorne(std::string_view nom, std::string_view extension)
{
    if (nom.size() + extension.size() <= OctetsParNom)
        return std::string(nom) + std::string(extension);
    char empreinte[18];
    std::snprintf(empreinte, sizeof empreinte, "~%016llx", static_cast<unsigned long long>(Empreinte(nom)));
    const std::size_t garde = OctetsParNom - extension.size() - (sizeof empreinte - 1);
    std::size_t coupe = std::min(garde, nom.size());
    while (coupe > 0 && EstSuiteUtf8(nom[coupe]))
        --coupe;
    return std::string(nom.substr(0, coupe)) + empreinte + std::string(extension);
}

std::string OteCaractIllegaux(const std::string& s)
{
    std::string resultat;
    resultat.reserve(s.size());
    for (const char c : s) {
        if (EstCaractereDeControle(c)) {
            // A blank, so that callers trim it at either end like the others.
            resultat.push_back(' ');
            continue;
        }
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
    // A name beginning with "-" would be read as an option by the commands
    // the user types on the reference folders and answer files.
    const auto debut = static_cast<std::size_t>(OteBlancsDebut(resultat).data() - resultat.data());
    if (debut < resultat.size() && resultat[debut] == '-')
        resultat[debut] = '_';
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

namespace {

// The length of the blank that `s` begins with, 0 when it begins otherwise.
std::size_t BlancAuDebut(std::string_view s)
{
    if (!s.empty() && EstBlanc(s[0]))
        return 1;
    const auto octet = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
    if (octet(0) == 0xC2 && octet(1) == 0xA0)
        return 2;
    if (octet(0) == 0xE2 && octet(1) == 0x80 && (octet(2) <= 0x8B || octet(2) == 0xAF) && octet(2) >= 0x80)
        return 3;
    if ((octet(0) == 0xE2 && octet(1) == 0x81 && octet(2) == 0x9F)
        || (octet(0) == 0xE3 && octet(1) == 0x80 && octet(2) == 0x80)
        || (octet(0) == 0xEF && octet(1) == 0xBB && octet(2) == 0xBF))
        return 3;
    return 0;
}

// The length of the blank that `s` ends with.
std::size_t BlancALaFin(std::string_view s)
{
    for (std::size_t longueur = 1; longueur <= std::min<std::size_t>(3, s.size()); ++longueur) {
        if (BlancAuDebut(s.substr(s.size() - longueur)) == longueur)
            return longueur;
    }
    return 0;
}

}  // namespace

std::string_view OteBlancsUnicode(std::string_view s)
{
    while (const std::size_t n = BlancAuDebut(s))
        s.remove_prefix(n);
    while (const std::size_t n = BlancALaFin(s))
        s.remove_suffix(n);
    return s;
}

}  // namespace esd
