// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/utf7_imap.h"

#include <cstdint>
#include <vector>

#include "esd/windows1252.h"

namespace parsing {

namespace {

// Base64 with "," in place of "/".
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";

bool EstImprimable(char32_t c)
{
    return c >= 0x20 && c <= 0x7e;
}

void AjouteUtf8(std::string& sortie, char32_t c)
{
    if (c < 0x80) {
        sortie += static_cast<char>(c);
    } else if (c < 0x800) {
        sortie += static_cast<char>(0xc0 | (c >> 6));
        sortie += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        sortie += static_cast<char>(0xe0 | (c >> 12));
        sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        sortie += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        sortie += static_cast<char>(0xf0 | (c >> 18));
        sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        sortie += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The code points of valid UTF-8.
std::vector<char32_t> PointsDeCode(std::string_view texte)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < texte.size();) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        const std::size_t longueur = octet < 0x80 ? 1 : octet < 0xe0 ? 2 : octet < 0xf0 ? 3 : 4;
        char32_t point = longueur == 1 ? octet : octet & (0x3f >> (longueur - 1));
        for (std::size_t j = 1; j < longueur; ++j)
            point = (point << 6) | (static_cast<unsigned char>(texte[i + j]) & 0x3f);
        points.push_back(point);
        i += longueur;
    }
    return points;
}

// The UTF-16 code units of a shifted run, or nothing when its bits are not a
// whole number of units padded with zeros.
std::optional<std::u16string> UnitesDeBase64(std::string_view run)
{
    std::u16string unites;
    std::uint32_t bits = 0;
    int nombreBits = 0;
    for (const char c : run) {
        const auto valeur = Alphabet.find(c);
        if (valeur == std::string_view::npos)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(valeur);
        nombreBits += 6;
        if (nombreBits >= 16) {
            nombreBits -= 16;
            unites += static_cast<char16_t>((bits >> nombreBits) & 0xffff);
        }
    }
    if (nombreBits >= 6 || (bits & ((1u << nombreBits) - 1)) != 0 || unites.empty())
        return std::nullopt;
    return unites;
}

// UTF-16 to UTF-8, refusing lone surrogates and characters that need no
// shifting, which a valid name never shifts.
bool AjouteUnites(std::string& sortie, const std::u16string& unites)
{
    for (std::size_t i = 0; i < unites.size(); ++i) {
        char32_t point = unites[i];
        if (point >= 0xd800 && point <= 0xdbff) {
            if (i + 1 >= unites.size() || unites[i + 1] < 0xdc00 || unites[i + 1] > 0xdfff)
                return false;
            point = 0x10000 + ((point - 0xd800) << 10) + (unites[++i] - 0xdc00);
        } else if ((point >= 0xdc00 && point <= 0xdfff) || EstImprimable(point)) {
            return false;
        }
        AjouteUtf8(sortie, point);
    }
    return true;
}

void AjouteBase64(std::string& sortie, const std::u16string& unites)
{
    std::uint32_t bits = 0;
    int nombreBits = 0;
    for (const char16_t unite : unites) {
        bits = (bits << 16) | unite;
        nombreBits += 16;
        while (nombreBits >= 6) {
            nombreBits -= 6;
            sortie += Alphabet[(bits >> nombreBits) & 0x3f];
        }
    }
    if (nombreBits > 0)
        sortie += Alphabet[(bits << (6 - nombreBits)) & 0x3f];
}

}  // namespace

std::optional<std::string> DecodeUtf7Imap(std::string_view nom)
{
    std::string sortie;
    for (std::size_t i = 0; i < nom.size(); ++i) {
        const char c = nom[i];
        if (!EstImprimable(static_cast<unsigned char>(c)))
            return std::nullopt;
        if (c != '&') {
            sortie += c;
            continue;
        }
        const auto fin = nom.find('-', i + 1);
        if (fin == std::string_view::npos)
            return std::nullopt;
        if (fin == i + 1) {
            sortie += '&';
        } else {
            const auto unites = UnitesDeBase64(nom.substr(i + 1, fin - i - 1));
            if (!unites || !AjouteUnites(sortie, *unites))
                return std::nullopt;
        }
        i = fin;
    }
    return sortie;
}

std::optional<std::string> EncodeUtf7Imap(std::string_view nom)
{
    if (!esd::EstUtf8Valide(nom))
        return std::nullopt;
    std::string sortie;
    std::u16string decale;
    const auto fermeDecalage = [&] {
        if (decale.empty())
            return;
        sortie += '&';
        AjouteBase64(sortie, decale);
        sortie += '-';
        decale.clear();
    };
    for (const char32_t point : PointsDeCode(nom)) {
        if (EstImprimable(point)) {
            fermeDecalage();
            sortie += point == '&' ? std::string("&-") : std::string(1, static_cast<char>(point));
        } else if (point < 0x10000) {
            decale += static_cast<char16_t>(point);
        } else {
            decale += static_cast<char16_t>(0xd800 + ((point - 0x10000) >> 10));
            decale += static_cast<char16_t>(0xdc00 + ((point - 0x10000) & 0x3ff));
        }
    }
    fermeDecalage();
    return sortie;
}

}  // namespace parsing
