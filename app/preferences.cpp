// SPDX-License-Identifier: GPL-3.0-or-later
// The two folder paths kept from one run to the next, in the preferences file
// of the configuration folder: the "Réponses" folder on its first line, the
// working folder on its second.
#include "tform1.h"

#include "esd/ecrivain.h"
#include "esd/lecteur.h"
#include "esd/chemins.h"
#include "workflow/messages.h"

std::string TForm1::cheminPreferences() const
{
    return esd::JoinsChemin(DossierAppData, "Préférences.txt");
}

bool TForm1::chargePreferences()
{
    if (!esd::OuvreLect(cheminPreferences()))
        return false;
    std::string ligne;
    if (esd::LisStr(ligne)) {
        DirectoryEditReponses->setDirectory(QString::fromStdString(ligne));
        DirectoryEditACollecter->setRootDir(QString::fromStdString(ligne));
        if (esd::LisStr(ligne)) {
            DirectoryEditCorrigible->setDirectory(QString::fromStdString(ligne));
            DirectoryEditADepouiller->setRootDir(QString::fromStdString(ligne));
        }
    }
    return true;
}

void TForm1::ButtonEnregistrerCheminsDossiersClick()
{
    esd::Ecris1(DirectoryEditReponses->directory().toStdString());
    esd::Ecris1(DirectoryEditCorrigible->directory().toStdString());
    const std::string chemin = cheminPreferences();
    if (esd::FermeEcrit1(chemin)) {
        confirme(workflow::messages::CheminsEnregistres(chemin));
    } else {
        MemoDossiers->appendPlainText(
            QString::fromStdString("ERREUR à l'enregistrement du fichier \"" + chemin + "\"."));
    }
    DirectoryEditACollecter->setRootDir(DirectoryEditReponses->directory());
    DirectoryEditADepouiller->setRootDir(DirectoryEditCorrigible->directory());
}
