// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/mbox.h"

#include <cctype>
#include <cstring>

namespace parsing {

namespace {

std::string_view PremiereLigne(std::string_view texte)
{
    return texte.substr(0, std::min(texte.find('\n'), texte.size()));
}

bool EstBlanc(char c)
{
    return c == ' ' || c == '\t';
}

// "From sender date": a sender word, then a date holding a digit.
bool EstLigneFrom(std::string_view ligne)
{
    if (ligne.substr(0, 5) != "From ")
        return false;
    ligne.remove_prefix(5);
    std::size_t i = 0;
    while (i < ligne.size() && !EstBlanc(ligne[i]) && ligne[i] != '\r')
        ++i;
    if (i == 0 || i == ligne.size() || !EstBlanc(ligne[i]))
        return false;
    for (; i < ligne.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(ligne[i])))
            return true;
    return false;
}

// The message's end before the separator at `separateur`: the blank line
// that the store puts between two messages is not part of the message.
std::uint64_t FinAvant(std::string_view contenu, std::size_t debut, std::size_t separateur)
{
    std::size_t fin = separateur;
    if (fin > debut && contenu[fin - 1] == '\n') {
        --fin;
        if (fin > debut && contenu[fin - 1] == '\r')
            --fin;
    }
    return fin;
}

}  // namespace

bool EstMbox(std::string_view debut)
{
    return EstLigneFrom(PremiereLigne(debut));
}

std::vector<PlageMessage> MessagesDeMbox(std::string_view contenu)
{
    std::vector<PlageMessage> messages;
    std::size_t debutMessage = std::string_view::npos;
    std::size_t ligne = 0;
    // A separator stands at the start or after a blank line: a body line
    // that a careless store left unescaped rarely follows one.
    bool apresBlanc = true;
    while (ligne < contenu.size()) {
        const std::size_t finLigne = std::min(contenu.find('\n', ligne), contenu.size());
        const std::string_view texte = contenu.substr(ligne, finLigne - ligne);
        const bool separateur = apresBlanc && texte.substr(0, 1) == "F" && EstLigneFrom(texte);
        apresBlanc = texte.empty() || texte == "\r";
        if (separateur) {
            if (debutMessage != std::string_view::npos)
                messages.push_back({debutMessage, FinAvant(contenu, debutMessage, ligne) - debutMessage});
            debutMessage = std::min(finLigne + 1, contenu.size());
        }
        ligne = finLigne + 1;
    }
    if (debutMessage != std::string_view::npos)
        messages.push_back({debutMessage, contenu.size() - debutMessage});
    return messages;
}

std::string DesechappeFrom(std::string_view message)
{
    std::string texte;
    texte.reserve(message.size());
    std::size_t ligne = 0;
    while (ligne < message.size()) {
        const std::size_t finLigne = std::min(message.find('\n', ligne), message.size() - 1) + 1;
        std::string_view contenu = message.substr(ligne, finLigne - ligne);
        const std::size_t chevrons = contenu.find_first_not_of('>');
        if (chevrons > 0 && chevrons != std::string_view::npos && contenu.substr(chevrons, 5) == "From ")
            contenu.remove_prefix(1);
        texte.append(contenu);
        ligne = finLigne;
    }
    return texte;
}

}  // namespace parsing
