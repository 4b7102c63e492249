// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/configuration.h"

#include <cstdlib>
#include <filesystem>

#include "esd/chemins.h"
#include "esd/fichier.h"

namespace esd {

std::string DossierConfiguration(const std::string& cheminExecutable)
{
    const auto separateur = cheminExecutable.find_last_of(SeparateurChemin);
    const std::string dossierExe
        = separateur == std::string::npos ? std::string() : cheminExecutable.substr(0, separateur + 1);
    std::string nom = separateur == std::string::npos ? cheminExecutable : cheminExecutable.substr(separateur + 1);
    if (const auto point = nom.find_last_of('.'); point != std::string::npos && point > 0)
        nom.erase(point);

    std::string donnees;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == SeparateurChemin) {
        donnees = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        donnees = JoinsChemin(JoinsChemin(home, ".local"), "share");
    }
    // The system provides the user's data folder, creating it when a new
    // account lacks it (another run may create it at the same moment);
    // without one, the executable's folder serves.
    if (donnees.empty() || donnees.find('\0') != std::string::npos)
        return dossierExe;
    std::error_code erreur;
    std::filesystem::create_directories(donnees, erreur);
    if (!DossierExiste(donnees))
        return dossierExe;
    return JoinsChemin(donnees, nom) + SeparateurChemin;
}

}  // namespace esd
