// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <string>

#include "esd/nettoyage.h"
#include "parsing/questionnaire.h"

namespace fuzz {

// Checks the shape of an extracted record and aborts at the first broken rule, so that the fuzzer
// reports the input. Entry 0 holds the sender, entries 1 to NbreChamps the fields.
inline bool EstRogne(const std::string& s)
{
    return s.empty() || (!esd::EstBlanc(s.front()) && !esd::EstBlanc(s.back()));
}

// What every extracted record must satisfy.
inline void VerifieReponse(const parsing::TQuestionnaire& reponse)
{
    const int n = reponse.NbreChamps;
    if (n < -1 || n > parsing::MaxChamps)
        std::abort();
    const std::string& expediteur = reponse.Champ[0];
    if (!EstRogne(expediteur) || esd::OteCaractIllegaux(expediteur) != expediteur)
        std::abort();
    if (n == -1 && !expediteur.empty())
        std::abort();
    for (int k = 1; k <= parsing::MaxChamps; ++k) {
        const std::string& champ = reponse.Champ[static_cast<std::size_t>(k)];
        // With n at 2, entries 1 and 2 must be trimmed and the later ones empty.
        if (k > n ? !champ.empty() : !EstRogne(champ))
            std::abort();
    }
}

}  // namespace fuzz
