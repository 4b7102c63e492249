// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "esd/nettoyage.h"
#include "parsing/extraction.h"
#include "parsing/limites.h"

namespace fuzz {

inline bool EstRogne(std::string_view s)
{
    return s.empty() || (!esd::EstBlanc(s.front()) && !esd::EstBlanc(s.back()));
}

// A label is a piece of one line of the text the respondent saw, as it
// stands there (the line breaks and the bytes the reader drops aside), with
// neither quote marks nor a field's marker.
inline bool EstUnLibelleDuTexte(std::string_view libelle, const std::string& texteSansSauts)
{
    return EstRogne(libelle) && !libelle.starts_with('>') && !libelle.ends_with(':')
        && libelle.find("-|") == std::string_view::npos && libelle.find_first_of("\r\n\x1a") == std::string_view::npos
        && texteSansSauts.find(libelle) != std::string::npos;
}

// What every extracted answer of `texte` must satisfy: the tests check it on
// every message they hold, the fuzz targets on any bytes.
inline bool EstBienFormee(const parsing::Extracteur& reponse, std::string_view texte)
{
    const int n = reponse.nombreDeChamps();
    if (n < -1 || n > parsing::MaxChamps)
        return false;
    const std::string& expediteur = reponse.expediteur();
    if (!EstRogne(expediteur) || esd::OteCaractIllegaux(expediteur) != expediteur)
        return false;
    if (n == -1 && !expediteur.empty())
        return false;
    std::string sansSauts(texte);
    std::erase_if(sansSauts, [](char c) { return c == '\n' || c == '\x1a'; });
    for (int k = 1; k <= n; ++k) {
        if (!EstRogne(reponse.champ(k)) || !EstUnLibelleDuTexte(reponse.libelle(k), sansSauts))
            return false;
    }
    return true;
}

inline void VerifieReponse(const parsing::Extracteur& reponse, std::string_view texte)
{
    if (!EstBienFormee(reponse, texte))
        std::abort();
}

}  // namespace fuzz
