// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/conversion.h"

#include "esd/fichier.h"
#include "parsing/texte_reponse.h"

namespace parsing {

Classement ClasseReponse(const std::string& TxtFile, std::string_view texte)
{
    if (esd::FichierExiste(TxtFile))
        return Classement::Existait;
    switch (esd::CreeFichierComplet(TxtFile, texte)) {
    case esd::ResultatEcriture::Ecrit:
        return Classement::Ecrit;
    case esd::ResultatEcriture::CreationImpossible:
        // Written meanwhile by someone else: it counts as already there.
        return esd::FichierExiste(TxtFile) ? Classement::Existait : Classement::Echec;
    case esd::ResultatEcriture::EcritureIncomplete:
        break;
    }
    return Classement::Echec;
}

bool EmlToTxt(const std::string& EmlFile, const std::string& TxtFile)
{
    // Never overwrite: the file may hold the user's corrections.
    if (esd::FichierExiste(TxtFile))
        return true;
    const auto message = esd::LisFichier(EmlFile);
    if (!message)
        return false;
    const TexteReponse reponse = TexteDeReponse(*message);
    return reponse.estMessage && reponse.exces == Exces::Aucun
        && ClasseReponse(TxtFile, reponse.texte) != Classement::Echec;
}

}  // namespace parsing
