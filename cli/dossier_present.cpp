// SPDX-License-Identifier: GPL-3.0-or-later
#include "dossier_present.h"

#include <iostream>

#include "workflow/messages_cli.h"
#include "esd/fichier.h"

bool DossierPresent(const std::string& dossier)
{
    if (esd::DossierExiste(dossier))
        return true;
    std::cerr << workflow::messages::DossierInexistant(dossier) << '\n';
    return false;
}

bool CourrierPresent(const std::string& courrier)
{
    return esd::EstFichierOrdinaire(courrier) || DossierPresent(courrier);
}
