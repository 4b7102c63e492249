// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/nombre.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace workflow {

namespace {

std::string_view SansSigne(std::string_view texte)
{
    if (!texte.empty() && (texte.front() == '-' || texte.front() == '+'))
        texte.remove_prefix(1);
    return texte;
}

// Spreadsheets keep 15 significant digits.
constexpr std::size_t ChiffresExacts = 15;

}  // namespace

bool EstNombre(std::string_view texte)
{
    texte = SansSigne(texte);
    const auto chiffres
        = [](std::string_view t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos; };
    const std::size_t virgule = texte.find_first_of(",.");
    if (virgule == std::string_view::npos)
        return chiffres(texte);
    return chiffres(texte.substr(0, virgule)) && chiffres(texte.substr(virgule + 1));
}

std::optional<double> ValeurNumerique(std::string_view texte)
{
    if (!EstNombre(texte))
        return std::nullopt;
    const std::string_view absolu = SansSigne(texte);
    const std::size_t entiere = std::min(absolu.find_first_of(",."), absolu.size());
    if ((entiere > 1 && absolu.front() == '0') || absolu.size() - (entiere < absolu.size()) > ChiffresExacts)
        return std::nullopt;
    std::string point(texte.front() == '+' ? texte.substr(1) : texte);
    std::replace(point.begin(), point.end(), ',', '.');
    double valeur = 0;
    std::from_chars(point.data(), point.data() + point.size(), valeur);
    return valeur;
}

}  // namespace workflow
