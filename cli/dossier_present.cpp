// SPDX-License-Identifier: GPL-3.0-or-later
#include "dossier_present.h"

#include <iostream>

#include "esd/fichier.h"

bool DossierPresent(const std::string& dossier)
{
    if (esd::DossierExiste(dossier))
        return true;
    std::cerr << "Le dossier \"" << dossier << "\" n'existe pas.\n";
    return false;
}
