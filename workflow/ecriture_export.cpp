// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/ecriture_export.h"

#include "workflow/erreurs.h"
#include "workflow/messages_export.h"

namespace workflow {

// Turns an export's failures into an ErreurFichier that the user can be shown: the name is checked
// before the file is opened, the outcome once it is known, and a success returns quietly.
void ExigeNom(const std::string& NomFichier)
{
    if (NomFichier.empty())
        throw ErreurFichier(messages::AucunNom);
}

void VerifieEcriture(const std::string& NomFichier, esd::ResultatEcriture resultat, int erreur)
{
    switch (resultat) {
    case esd::ResultatEcriture::Ecrit:
        return;
    // No file could be created, whereas EcritureIncomplete means that writing had begun.
    case esd::ResultatEcriture::CreationImpossible:
        throw ErreurFichier(messages::AvecCause(messages::EnregistrementImpossible(NomFichier), erreur));
    case esd::ResultatEcriture::EcritureIncomplete:
        throw ErreurFichier(messages::AvecCause(messages::EnregistrementIncomplet(NomFichier), erreur));
    }
}

}  // namespace workflow
