// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/rangs_primaires.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <unicode/unistr.h>

namespace workflow {

namespace {

// The code of the UTF-8 character at the start of `texte` and its length in
// bytes when it is below U+0800; a length of 0 otherwise.
std::size_t Caractere(std::string_view texte, char32_t& code)
{
    const auto premier = static_cast<unsigned char>(texte[0]);
    if (premier < 0x80) {
        code = premier;
        return 1;
    }
    if (premier < 0xC2 || premier > 0xDF || texte.size() < 2 || (static_cast<unsigned char>(texte[1]) & 0xC0) != 0x80)
        return 0;
    code = (static_cast<char32_t>(premier & 0x1F) << 6) | (static_cast<unsigned char>(texte[1]) & 0x3F);
    return 2;
}

bool EstControle(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

RangsPrimaires::RangsPrimaires(const icu::Collator& collateur)
{
    const std::unique_ptr<icu::Collator> premier(collateur.clone());
    if (!premier)
        return;
    premier->setStrength(icu::Collator::PRIMARY);
    UErrorCode statut = U_ZERO_ERROR;
    const icu::UnicodeString vide;
    std::vector<char32_t> codes;
    std::vector<icu::UnicodeString> textes(Fin);
    for (char32_t code = 0; code < Fin; ++code) {
        if (EstControle(code))
            continue;
        textes[code] = icu::UnicodeString(static_cast<UChar32>(code));
        if (premier->compare(textes[code], vide, statut) == UCOL_EQUAL)
            rangs_[code] = Ignore;
        else
            codes.push_back(code);
    }
    const auto ordre = [&](char32_t a, char32_t b) { return premier->compare(textes[a], textes[b], statut); };
    std::stable_sort(codes.begin(), codes.end(), [&](char32_t a, char32_t b) { return ordre(a, b) == UCOL_LESS; });
    unsigned rang = 1;
    for (std::size_t i = 0; i < codes.size() && rang < Ignore; ++i) {
        if (i > 0 && ordre(codes[i - 1], codes[i]) != UCOL_EQUAL)
            ++rang;
        if (rang < Ignore)
            rangs_[codes[i]] = static_cast<unsigned char>(rang);
    }
    if (U_FAILURE(statut))
        rangs_.fill(Inconnu);
}

std::string RangsPrimaires::cle(std::string_view nom) const
{
    std::string cle;
    cle.reserve(nom.size());
    while (!nom.empty()) {
        char32_t code = 0;
        const std::size_t longueur = Caractere(nom, code);
        if (longueur == 0 || code >= Fin || rangs_[code] == Inconnu)
            break;
        if (rangs_[code] != Ignore)
            cle.push_back(static_cast<char>(rangs_[code]));
        nom.remove_prefix(longueur);
    }
    return cle;
}

}  // namespace workflow
