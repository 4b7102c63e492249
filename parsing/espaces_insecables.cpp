// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/espaces_insecables.h"

#include <string_view>

namespace parsing {

namespace {

// Reads the text once from left to right, taking each longest run of blanks as a unit. Blanc
// measures one blank at a time, and the run's two neighbours then decide whether it is copied
// unchanged or rewritten with plain spaces.
constexpr std::string_view Insecable = "\xC2\xA0";
constexpr std::string_view InsecableEtroite = "\xE2\x80\xAF";

// The length of the blank that `texte` begins with at `i`, 0 for none;
// `insecable` tells a no-break one.
std::size_t Blanc(std::string_view texte, std::size_t i, bool& insecable)
{
    const std::string_view reste = texte.substr(i);
    insecable = reste.starts_with(Insecable) || reste.starts_with(InsecableEtroite);
    if (insecable)
        return reste.starts_with(Insecable) ? Insecable.size() : InsecableEtroite.size();
    return !reste.empty() && (reste.front() == ' ' || reste.front() == '\t') ? 1 : 0;
}

bool FinDeLigne(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

std::string InsecablesDesBordsEnEspaces(std::string texte)
{
    if (texte.find(Insecable) == std::string::npos && texte.find(InsecableEtroite) == std::string::npos)
        return texte;
    const std::string_view lu(texte);
    std::string sortie;
    sortie.reserve(texte.size());
    std::size_t i = 0;
    while (i < lu.size()) {
        bool insecable = false;
        std::size_t fin = i;
        bool porteDesInsecables = false;
        // Each call resets `insecable`, even the last one that finds nothing, so the run's answer
        // is accumulated apart.
        for (std::size_t n; (n = Blanc(lu, fin, insecable)) > 0; fin += n)
            porteDesInsecables = porteDesInsecables || insecable;
        if (fin == i) {
            sortie.push_back(lu[i++]);
            continue;
        }
        // One edge is enough for the whole run. The tests against 0 and the size come first
        // because they guard the reads of lu[i - 1] and lu[fin].
        const bool auBord = i == 0 || FinDeLigne(lu[i - 1]) || lu.substr(0, i).ends_with("-|") || fin == lu.size()
            || FinDeLigne(lu[fin]) || lu.substr(fin).starts_with("|-");
        if (!porteDesInsecables || !auBord) {
            sortie.append(lu.substr(i, fin - i));
        } else {
            // A length of 1 is a space or tab, kept as it is; 2 or 3 bytes become one space, so a
            // final C2 A0 20 C2 A0 shrinks from five bytes to three.
            for (std::size_t j = i, n; j < fin; j += n)
                sortie.push_back((n = Blanc(lu, j, insecable)) == 1 ? lu[j] : ' ');
        }
        i = fin;
    }
    return sortie;
}

}  // namespace parsing
