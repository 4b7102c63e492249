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
    if (!esd::OuvreLect(cheminPreferences()))
        return false;
    std::string ligne;
    if (esd::LisStr(ligne)) {
        DirectoryEditReponses->setDirectory(QString::fromStdString(ligne));
        if (esd::LisStr(ligne))
            DirectoryEditCorrigible->setDirectory(QString::fromStdString(ligne));
    }
    emit session().racinesChoisies(DirectoryEditReponses->directory(), DirectoryEditCorrigible->directory());
    return true;
}

void PageDossiers::ButtonEnregistrerCheminsDossiersClick()
{
    esd::Ecris1(DirectoryEditReponses->directory().toStdString());
    esd::Ecris1(DirectoryEditCorrigible->directory().toStdString());
    const std::string chemin = cheminPreferences();
    if (esd::FermeEcrit1(chemin)) {
        emit session().confirmation(QString::fromStdString(workflow::messages::CheminsEnregistres(chemin)));
    } else {
        MemoDossiers->appendPlainText(
            QString::fromStdString(workflow::messages::CheminsNonEnregistres(chemin, esd::ErreurEcrit1())));
        emit session().echec();
    }
    emit session().racinesChoisies(DirectoryEditReponses->directory(), DirectoryEditCorrigible->directory());
}
