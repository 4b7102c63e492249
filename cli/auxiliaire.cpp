// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/auxiliaire.h"

#include <cerrno>
#include <iostream>
#include <string>
#include <unistd.h>

#include "cli/affichage.h"
#include "cli/sorties.h"
#include "esd/chemins.h"
#include "workflow/messages.h"

namespace cli {

namespace {

// Found from this program's own folder, wherever the installation was made
// (the build folder places both programs the same way); where it was meant
// to be installed when the system does not tell this program's path.
std::string CheminAuxiliaire()
{
    std::string programme(4096, '\0');
    const ssize_t taille = ::readlink("/proc/self/exe", programme.data(), programme.size());
    if (taille <= 0 || static_cast<std::size_t>(taille) >= programme.size())
        return TALVORIN_AUXILIAIRE_INSTALLE;
    programme.resize(static_cast<std::size_t>(taille));
    return esd::DossierDuChemin(programme) + TALVORIN_AUXILIAIRE;
}

}  // namespace

int LanceAuxiliaire(char** argv)
{
    const std::string chemin = CheminAuxiliaire();
    ::execv(chemin.c_str(), argv);
    std::cerr << Echappe(workflow::messages::ProgrammeAuxiliaireAbsent(chemin, errno)) << '\n';
    return SortieErreur;
}

}  // namespace cli
