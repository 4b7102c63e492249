// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/citation.h"

#include <string>

#include "esd/casse.h"
#include "esd/nettoyage.h"

namespace parsing {

namespace {

// Decides whether a line of a reply is quoted or opens a quotation, looking ahead but changing
// nothing. CitationOuverte tries the headers that make the rest of the text quoted before the
// attribution line, which leaves the following lines to be judged by their own marks. The views
// returned point into the caller's text, which must outlive them.
bool FinitPar(std::string_view texte, std::string_view fin)
{
    return texte.size() >= fin.size() && texte.substr(texte.size() - fin.size()) == fin;
}

std::string_view SansBlancsFinaux(std::string_view texte)
{
    // The cast matters: with a signed char, the bytes of accented letters would be negative and be
    // cut as blanks.
    while (!texte.empty() && static_cast<unsigned char>(texte.back()) <= 32)
        texte.remove_suffix(1);
    return texte;
}

// "Le … a écrit :" and "On … wrote:", which some programs wrap over two
// lines: the number of lines it takes, 0 for none.
std::size_t LignesDAttribution(std::string_view ligne, std::string_view suivante)
{
    const bool francais = ligne.substr(0, 3) == "Le ";
    const bool anglais = ligne.substr(0, 3) == "On ";
    if (!francais && !anglais)
        return 0;
    auto finit = [&](std::string_view texte) {
        texte = SansBlancsFinaux(texte);
        if (anglais)
            return FinitPar(texte, "wrote:");
        return FinitPar(texte, "a écrit :") || FinitPar(texte, "a écrit:") || FinitPar(texte, "a écrit\xC2\xA0:");
    };
    if (finit(ligne))
        return 1;
    std::string deuxLignes(SansBlancsFinaux(ligne));
    deuxLignes.append(" ").append(suivante);
    return !suivante.empty() && finit(deuxLignes) ? 2 : 0;
}

bool EstSeparateurDeMessage(std::string_view ligne)
{
    // Each title holds "origin": one search tells most lines of dashes apart.
    if (ligne.substr(0, 2) != "--" || esd::TrouveSansCasse(ligne, "origin") == std::string_view::npos)
        return false;
    for (std::string_view titre :
        {"message d'origine", "message d\xE2\x80\x99origine", "message original", "original message", "mail original"})
        if (esd::TrouveSansCasse(ligne, titre) != std::string_view::npos)
            return true;
    return false;
}

bool CommenceParUnDe(std::string_view ligne, std::initializer_list<std::string_view> debuts)
{
    for (std::string_view debut : debuts)
        if (esd::CommenceSansCasse(ligne, debut))
            return true;
    return false;
}

// Outlook's "De : … / Envoyé : … / À : … / Objet : …" block, or its English form.
bool EstBlocOutlook(const std::vector<std::string_view>& lignes, std::size_t indice)
{
    if (!CommenceParUnDe(lignes[indice], {"De :", "De:", "From:", "From :"}))
        return false;
    for (std::size_t i = indice + 1; i < lignes.size() && i <= indice + 3; ++i)
        if (CommenceParUnDe(lignes[i], {"Envoyé :", "Envoyé:", "Sent:", "Sent :", "Date :", "Date:"}))
            return true;
    return false;
}

}  // namespace

bool EstLigneCitee(std::string_view ligne)
{
    return !ligne.empty() && ligne.front() == '>';
}

std::string_view SansMarquesDeCitation(std::string_view ligne)
{
    // Nested marks go together: "> > oui" becomes "oui", and a line of marks alone becomes empty.
    while (!ligne.empty() && (ligne.front() == '>' || static_cast<unsigned char>(ligne.front()) <= 32))
        ligne.remove_prefix(1);
    return ligne;
}

Citation CitationOuverte(const std::vector<std::string_view>& lignes, std::size_t indice)
{
    const std::string_view ligne = lignes[indice];
    // Every header above a quote begins with "--", "De", "From", "Le " or
    // "On ": most lines are told apart by their first byte alone.
    constexpr std::string_view PremiersOctets = "-DdFfLO";
    if (ligne.empty() || PremiersOctets.find(ligne.front()) == std::string_view::npos)
        return Citation::Aucune;
    if (EstSeparateurDeMessage(ligne) || EstBlocOutlook(lignes, indice))
        return Citation::Message;
    const std::string_view suivante = indice + 1 < lignes.size() ? lignes[indice + 1] : std::string_view();
    const std::size_t attribution = LignesDAttribution(ligne, suivante);
    if (attribution == 0)
        return Citation::Aucune;
    // Some programs (Yahoo Mail) put the original below it without quote
    // marks: all of it is quoted.
    for (std::size_t i = indice + attribution; i < lignes.size(); ++i)
        if (!lignes[i].empty())
            return EstLigneCitee(lignes[i]) ? Citation::Attribution : Citation::Message;
    return Citation::Attribution;
}

}  // namespace parsing
