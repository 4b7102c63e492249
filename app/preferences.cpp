// SPDX-License-Identifier: GPL-3.0-or-later
// The two folder paths kept from one run to the next, in the preferences file
// of the configuration folder: the "Réponses" folder on its first line, the
// working folder on its second.
#include "pagedossiers.h"

#include "esd/ecrivain.h"
#include "esd/lecteur.h"
#include "esd/chemins.h"
#include "session.h"
#include "workflow/messages.h"

std::string PageDossiers::cheminPreferences() const
{
    return esd::JoinsChemin(session().dossierAppData(), "Préférences.txt");
}

bool PageDossiers::chargePreferences()
{
    esd::LecteurLignes lecteur;
    if (!lecteur.ouvre(cheminPreferences()))
        return false;
    std::string ligne;
    if (lecteur.lis(ligne)) {
        DirectoryEditReponses->setDirectory(QString::fromStdString(ligne));
        if (lecteur.lis(ligne))
            DirectoryEditCorrigible->setDirectory(QString::fromStdString(ligne));
    }
    emit session().racinesChoisies(DirectoryEditReponses->directory(), DirectoryEditCorrigible->directory());
    return true;
}

void PageDossiers::ButtonEnregistrerCheminsDossiersClick()
{
    esd::EcrivainLignes ecrivain;
    ecrivain.ecris(DirectoryEditReponses->directory().toStdString());
    ecrivain.ecris(DirectoryEditCorrigible->directory().toStdString());
    const std::string chemin = cheminPreferences();
    if (ecrivain.fermeEcrit(chemin) == esd::ResultatEcriture::Ecrit) {
        emit session().confirmation(QString::fromStdString(workflow::messages::CheminsEnregistres(chemin)));
    } else {
        MemoDossiers->appendPlainText(
            QString::fromStdString(workflow::messages::CheminsNonEnregistres(chemin, ecrivain.erreur())));
        emit session().echec();
    }
    emit session().racinesChoisies(DirectoryEditReponses->directory(), DirectoryEditCorrigible->directory());
}
