// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/marques_de_forme.h"

#include <algorithm>
#include <vector>

#include "esd/nettoyage.h"
#include "parsing/extraction.h"

namespace parsing {

namespace {

constexpr std::string_view Marques = "*/_";

bool EstMarque(char c)
{
    return Marques.find(c) != std::string_view::npos;
}

// The fields of an answer text, or nothing when it has none, its sender
// aside.
std::vector<std::string> Champs(std::string_view texte)
{
    const Extracteur reponse = ExtraisReponse(texte);
    std::vector<std::string> champs;
    for (int i = 1; i <= reponse.nombreDeChamps(); ++i)
        champs.emplace_back(reponse.champ(i));
    return champs;
}

std::vector<std::string> ChampsSansMarques(std::string texte)
{
    // Marks go before the fields are read, so that "-*|  2  |*-" becomes "-|  2  |-", a plain pair
    // of markers.
    std::erase_if(texte, EstMarque);
    std::vector<std::string> champs = Champs(texte);
    // Blanks go from the fields alone, once the markers have been found: "a b" and "a  b" both
    // give "ab".
    for (std::string& champ : champs)
        std::erase_if(champ, esd::EstBlanc);
    return champs;
}

}  // namespace

bool PeutPorterDesMarques(std::string_view texte)
{
    for (auto barre = texte.find('|'); barre != std::string_view::npos; barre = texte.find('|', barre + 1))
        if ((barre > 0 && EstMarque(texte[barre - 1])) || (barre + 1 < texte.size() && EstMarque(texte[barre + 1])))
            return true;
    // Marks that touch no bar, as in "-| *2* |-", are looked for between each pair of markers.
    for (auto debut = texte.find("-|"); debut != std::string_view::npos; debut = texte.find("-|", debut)) {
        const auto fin = texte.find("|-", debut + 2);
        // With no closing marker from here on, no later opening can have one either.
        if (fin == std::string_view::npos)
            return false;
        if (std::ranges::any_of(texte.substr(debut + 2, fin - debut - 2), EstMarque))
            return true;
        // Resuming past the whole "|-" keeps its dash from opening another pair: in "-|1|-|2|-",
        // the second "-|" is skipped.
        debut = fin + 2;
    }
    return false;
}

bool MemesChamps(std::string_view a, std::string_view b)
{
    // Count and order matter too; two texts without fields are equal.
    return Champs(a) == Champs(b);
}

bool MemesChampsAuxMarquesPres(std::string a, std::string b)
{
    return ChampsSansMarques(std::move(a)) == ChampsSansMarques(std::move(b));
}

}  // namespace parsing
