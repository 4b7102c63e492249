// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/chemins.h"

#include <climits>
#include <cstdlib>

namespace esd {

std::string JoinsChemin(const std::string& dossier, const std::string& nom)
{
    if (dossier.empty())
        return nom;
    if (dossier.back() == SeparateurChemin)
        return dossier + nom;
    std::string chemin;
    chemin.reserve(dossier.size() + 1 + nom.size());
    chemin.append(dossier).push_back(SeparateurChemin);
    chemin.append(nom);
    return chemin;
}

std::string DossierDuChemin(const std::string& chemin)
{
    const auto separateur = chemin.find_last_of(SeparateurChemin);
    return separateur == std::string::npos ? std::string(".") : chemin.substr(0, separateur + 1);
}

std::optional<std::string> CheminSysteme(const std::string& cheminUtf8)
{
    if (cheminUtf8.empty() || cheminUtf8.find('\0') != std::string::npos)
        return std::nullopt;
    return cheminUtf8;
}

std::string DossierPersonnel()
{
#ifdef _WIN32
    const char* personnel = std::getenv("USERPROFILE");
#else
    const char* personnel = std::getenv("HOME");
#endif
    return personnel ? personnel : "";
}

std::string CheminAbsolu(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    char resolu[PATH_MAX];
    if (!systeme || !::realpath(systeme->c_str(), resolu))
        return chemin;
    return resolu;
}

}  // namespace esd
