// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/mbox.h"

#include <cctype>
#include <algorithm>
#include <cstring>
#include <utility>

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

}  // namespace

bool EstMbox(std::string_view debut)
{
    return EstLigneFrom(PremiereLigne(debut));
}

void DecoupeurMbox::ajoute(std::string_view morceau)
{
    while (!morceau.empty()) {
        const std::size_t finLigne = morceau.find('\n');
        if (finLigne == std::string_view::npos) {
            ligneEntamee_.append(morceau);
            return;
        }
        if (ligneEntamee_.empty()) {
            traiteLigne(morceau.substr(0, finLigne));
        } else {
            ligneEntamee_.append(morceau.substr(0, finLigne));
            traiteLigne(ligneEntamee_);
            ligneEntamee_.clear();
        }
        ++position_;  // the line feed
        morceau.remove_prefix(finLigne + 1);
    }
}

// A line of the store without its line feed, at position_.
void DecoupeurMbox::traiteLigne(std::string_view texte)
{
    const bool separateur = apresBlanc_ && texte.substr(0, 1) == "F" && EstLigneFrom(texte);
    if (separateur) {
        if (dansUnMessage_) {
            // The blank line that the store puts between two messages is not
            // part of the message.
            std::uint64_t fin = position_;
            if (fin > debutMessage_) {
                --fin;
                if (fin > debutMessage_ && precedenteFinitParCR_)
                    --fin;
            }
            messages_.push_back({debutMessage_, fin - debutMessage_, separateur_, position_});
        }
        dansUnMessage_ = true;
        separateur_ = position_;
        debutMessage_ = position_ + texte.size() + 1;
    }
    apresBlanc_ = texte.empty() || texte == "\r";
    precedenteFinitParCR_ = !texte.empty() && texte.back() == '\r';
    position_ += texte.size();
}

std::vector<PlageMessage> DecoupeurMbox::termine()
{
    if (!ligneEntamee_.empty()) {
        traiteLigne(ligneEntamee_);
        ligneEntamee_.clear();
    }
    if (dansUnMessage_) {
        debutMessage_ = std::min(debutMessage_, position_);
        messages_.push_back({debutMessage_, position_ - debutMessage_, separateur_, position_});
        dansUnMessage_ = false;
    }
    return std::move(messages_);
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
