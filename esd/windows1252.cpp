// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/windows1252.h"

#include <cstdint>
#include <cstring>

namespace esd {

namespace {

// Windows-1252 bytes 128 to 159 that are not the same as in Latin-1.
struct Correspondance {
    char32_t point;
    unsigned char octet;
};
constexpr Correspondance Cp1252Special[] = {
    {0x20AC, 0x80},
    {0x201A, 0x82},
    {0x0192, 0x83},
    {0x201E, 0x84},
    {0x2026, 0x85},
    {0x2020, 0x86},
    {0x2021, 0x87},
    {0x02C6, 0x88},
    {0x2030, 0x89},
    {0x0160, 0x8A},
    {0x2039, 0x8B},
    {0x0152, 0x8C},
    {0x017D, 0x8E},
    {0x2018, 0x91},
    {0x2019, 0x92},
    {0x201C, 0x93},
    {0x201D, 0x94},
    {0x2022, 0x95},
    {0x2013, 0x96},
    {0x2014, 0x97},
    {0x02DC, 0x98},
    {0x2122, 0x99},
    {0x0161, 0x9A},
    {0x203A, 0x9B},
    {0x0153, 0x9C},
    {0x017E, 0x9E},
    {0x0178, 0x9F},
};

// The five bytes the code page leaves undefined stand for the C1 controls of
// the same value, as the system's own conversion has them.
bool EstC1Conserve(char32_t point)
{
    return point == 0x81 || point == 0x8D || point == 0x8F || point == 0x90 || point == 0x9D;
}

char VersCp1252(char32_t point)
{
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF) || EstC1Conserve(point))
        return static_cast<char>(point);
    for (const auto& c : Cp1252Special)
        if (c.point == point)
            return static_cast<char>(c.octet);
    return '?';
}

bool EstSuite(unsigned char octet)
{
    return (octet & 0xC0) == 0x80;
}

// The first byte from `p` that is not ASCII, or `fin`; eight bytes at a time.
const unsigned char* FinDeLAscii(const unsigned char* p, const unsigned char* fin)
{
    for (std::uint64_t huit; fin - p >= 8; p += 8) {
        std::memcpy(&huit, p, sizeof huit);
        if (huit & 0x8080808080808080u)
            break;
    }
    while (p < fin && *p < 0x80)
        ++p;
    return p;
}

// The character of the multi-byte sequence at `p`; its length, or 0 when the
// sequence is cut short, malformed, overlong, a surrogate or past U+10FFFF.
// Overlong forms must fail: "\xC0\xBB" would otherwise come out as a ";"
// that the CSV separator swap never saw, or a "<" inside an XML value.
int DecodeSequence(const unsigned char* p, const unsigned char* fin, char32_t& point)
{
    int longueur;
    if ((*p & 0xE0) == 0xC0) {
        point = *p & 0x1F;
        longueur = 2;
    } else if ((*p & 0xF0) == 0xE0) {
        point = *p & 0x0F;
        longueur = 3;
    } else if ((*p & 0xF8) == 0xF0) {
        point = *p & 0x07;
        longueur = 4;
    } else {
        return 0;
    }
    if (fin - p < longueur)
        return 0;
    for (int i = 1; i < longueur; ++i) {
        if (!EstSuite(p[i]))
            return 0;
        point = (point << 6) | (p[i] & 0x3F);
    }
    constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < Minimum[longueur] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
        return 0;
    return longueur;
}

// The character a Windows-1252 byte stands for.
char32_t DepuisCp1252(unsigned char octet)
{
    if (octet >= 0x80 && octet < 0xA0 && !EstC1Conserve(octet))
        for (const auto& c : Cp1252Special)
            if (c.octet == octet)
                return c.point;
    return octet;
}

void AjouteUtf8(std::string& sortie, char32_t point)
{
    if (point < 0x80) {
        sortie.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        sortie.push_back(static_cast<char>(0xC0 | (point >> 6)));
        sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        sortie.push_back(static_cast<char>(0xE0 | (point >> 12)));
        sortie.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

}  // namespace

std::size_t AjouteEnWindows1252(std::string& sortie, std::string_view texte)
{
    const std::size_t tailleAvant = sortie.size();
    std::size_t perdus = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(texte.data());
    const auto* fin = p + texte.size();
    while (p < fin) {
        // Runs of ASCII, most of any text here, go across in one piece.
        const auto* ascii = FinDeLAscii(p, fin);
        sortie.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(ascii - p));
        if (ascii == fin)
            break;
        char32_t point = 0;
        const int longueur = DecodeSequence(ascii, fin, point);
        if (longueur == 0) {
            // Not UTF-8: text of an older collection, already in this code page.
            sortie.resize(tailleAvant);
            sortie.append(texte);
            return 0;
        }
        // Only ASCII "?" stands for itself, and ASCII does not come here.
        const char octet = VersCp1252(point);
        perdus += octet == '?';
        sortie.push_back(octet);
        p = ascii + longueur;
    }
    return perdus;
}

bool EstUtf8Valide(std::string_view texte)
{
    const auto* p = reinterpret_cast<const unsigned char*>(texte.data());
    const auto* fin = p + texte.size();
    while ((p = FinDeLAscii(p, fin)) < fin) {
        // The letters of French and of most of Europe: two bytes, which can be
        // neither overlong from 0xC2 on nor a surrogate. Every table cell is
        // checked, most of them with such letters.
        if (*p >= 0xC2 && *p <= 0xDF) {
            if (fin - p < 2 || !EstSuite(p[1]))
                return false;
            p += 2;
            continue;
        }
        char32_t point = 0;
        const int longueur = DecodeSequence(p, fin, point);
        if (longueur == 0)
            return false;
        p += longueur;
    }
    return true;
}

std::string Windows1252VersUtf8(std::string_view texte)
{
    std::string resultat;
    resultat.reserve(texte.size());
    const auto* p = reinterpret_cast<const unsigned char*>(texte.data());
    const auto* fin = p + texte.size();
    while (p < fin) {
        const auto* ascii = FinDeLAscii(p, fin);
        resultat.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(ascii - p));
        if (ascii == fin)
            break;
        char32_t point = 0;
        const int longueur = DecodeSequence(ascii, fin, point);
        if (longueur > 0)
            resultat.append(reinterpret_cast<const char*>(ascii), static_cast<std::size_t>(longueur));
        else
            AjouteUtf8(resultat, DepuisCp1252(*ascii));
        p = ascii + (longueur > 0 ? longueur : 1);
    }
    return resultat;
}

}  // namespace esd
