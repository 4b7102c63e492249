// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/marques_de_forme.h"

#include <algorithm>

#include "esd/nettoyage.h"
#include "parsing/extraction.h"

namespace parsing {

namespace {

constexpr std::string_view Marques = "*/_";

bool EstMarque(char c)
{
    return Marques.find(c) != std::string_view::npos;
}

TQuestionnaire ChampsSansMarques(std::string texte)
{
    std::erase_if(texte, EstMarque);
    TQuestionnaire champs = ExtraisLesChampsTexte(texte);
    for (int i = 1; i <= champs.NbreChamps; ++i)
        std::erase_if(champs.Champ[static_cast<std::size_t>(i)], esd::EstBlanc);
    return champs;
}

}  // namespace

bool PeutPorterDesMarques(std::string_view texte)
{
    for (auto barre = texte.find('|'); barre != std::string_view::npos; barre = texte.find('|', barre + 1))
        if ((barre > 0 && EstMarque(texte[barre - 1])) || (barre + 1 < texte.size() && EstMarque(texte[barre + 1])))
            return true;
    for (auto debut = texte.find("-|"); debut != std::string_view::npos; debut = texte.find("-|", debut)) {
        const auto fin = texte.find("|-", debut + 2);
        if (fin == std::string_view::npos)
            return false;
        if (std::ranges::any_of(texte.substr(debut + 2, fin - debut - 2), EstMarque))
            return true;
        debut = fin + 2;
    }
    return false;
}

bool MemesChamps(const TQuestionnaire& a, const TQuestionnaire& b)
{
    if (a.NbreChamps != b.NbreChamps)
        return false;
    for (int i = 1; i <= a.NbreChamps; ++i)
        if (a.Champ[static_cast<std::size_t>(i)] != b.Champ[static_cast<std::size_t>(i)])
            return false;
    return true;
}

bool MemesChampsAuxMarquesPres(std::string a, std::string b)
{
    return MemesChamps(ChampsSansMarques(std::move(a)), ChampsSansMarques(std::move(b)));
}

}  // namespace parsing
