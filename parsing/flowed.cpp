// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/flowed.h"

#include <algorithm>

namespace parsing {

namespace {

struct LigneFlowed {
    std::size_t profondeur;  // the number of quote marks
    std::string_view contenu;
    bool coulante;  // the next line of the same depth continues it
};

LigneFlowed AnalyseLigne(std::string_view ligne, bool delSp)
{
    if (ligne.ends_with('\r'))
        ligne.remove_suffix(1);
    const std::size_t profondeur = std::min(ligne.find_first_not_of('>'), ligne.size());
    ligne.remove_prefix(profondeur);
    // Space-stuffing: the sender put a space before a line that began with
    // a space, ">" or "From ".
    if (ligne.starts_with(' '))
        ligne.remove_prefix(1);
    const bool coulante = ligne.ends_with(' ') && ligne != "-- ";
    if (coulante && delSp)
        ligne.remove_suffix(1);
    return {profondeur, ligne, coulante};
}

void AjouteMarques(std::string& sortie, std::size_t profondeur)
{
    for (std::size_t niveau = 0; niveau < profondeur; ++niveau)
        sortie += "> ";
}

}  // namespace

std::string DeplieFlowed(std::string_view texte, bool delSp)
{
    const bool sautFinal = texte.ends_with('\n');
    if (sautFinal)
        texte.remove_suffix(1);
    std::string sortie;
    sortie.reserve(texte.size());
    bool continuee = false;
    std::size_t profondeur = 0;
    std::size_t finMarques = 0;
    const auto termineLigne = [&] {
        // A quoted empty line is the quote marks alone, without a blank.
        if (profondeur > 0 && sortie.size() == finMarques)
            sortie.pop_back();
        sortie += '\n';
    };
    for (std::size_t debut = 0; debut <= texte.size();) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        const LigneFlowed ligne = AnalyseLigne(texte.substr(debut, fin - debut), delSp);
        debut = fin + 1;
        // A wrapped line followed by another depth was wrongly flowed: it
        // ends its paragraph.
        if (continuee && ligne.profondeur != profondeur) {
            termineLigne();
            continuee = false;
        }
        if (!continuee) {
            profondeur = ligne.profondeur;
            AjouteMarques(sortie, profondeur);
            finMarques = sortie.size();
        }
        sortie += ligne.contenu;
        continuee = ligne.coulante;
        if (!continuee)
            termineLigne();
    }
    if (continuee)
        termineLigne();
    if (!sautFinal)
        sortie.pop_back();
    return sortie;
}

}  // namespace parsing
