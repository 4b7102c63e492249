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
    esd::LecteurLignes lecteur;
    if (!lecteur.ouvre(cheminPreferences()))
        return false;
    std::string ligne;
    if (lecteur.lis(ligne)) {
        DirectoryEditReponses->setDirectory(QString::fromStdString(ligne));
        DirectoryEditACollecter->setRootDir(QString::fromStdString(ligne));
        if (lecteur.lis(ligne)) {
            DirectoryEditCorrigible->setDirectory(QString::fromStdString(ligne));
            DirectoryEditADepouiller->setRootDir(QString::fromStdString(ligne));
        }
    }
    return true;
}

void TForm1::ButtonEnregistrerCheminsDossiersClick()
{
    esd::EcrivainLignes ecrivain;
    ecrivain.ecris(DirectoryEditReponses->directory().toStdString());
    ecrivain.ecris(DirectoryEditCorrigible->directory().toStdString());
    const std::string chemin = cheminPreferences();
    if (ecrivain.fermeEcrit(chemin) == esd::ResultatEcriture::Ecrit) {
        confirme(workflow::messages::CheminsEnregistres(chemin));
    } else {
        MemoDossiers->appendPlainText(
            QString::fromStdString("ERREUR à l'enregistrement du fichier \"" + chemin + "\"."));
    }
    DirectoryEditACollecter->setRootDir(DirectoryEditReponses->directory());
    DirectoryEditADepouiller->setRootDir(DirectoryEditCorrigible->directory());
}
