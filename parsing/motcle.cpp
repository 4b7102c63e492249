#include "parsing/motcle.h"

#include <algorithm>

namespace parsing {

namespace {

char Majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool MemeLettre(char a, char b) { return Majuscule(a) == Majuscule(b); }

} // namespace

bool CommenceParMotCle(std::string_view texte, std::string_view motCle)
{
    return texte.size() >= motCle.size()
        && std::equal(motCle.begin(), motCle.end(), texte.begin(), MemeLettre);
}

std::size_t TrouveSansCasse(std::string_view texte, std::string_view motif)
{
    const auto trouve = std::search(texte.begin(), texte.end(), motif.begin(), motif.end(), MemeLettre);
    return trouve == texte.end() ? std::string_view::npos
                                 : static_cast<std::size_t>(trouve - texte.begin());
}

} // namespace parsing
