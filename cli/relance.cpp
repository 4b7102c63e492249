// SPDX-License-Identifier: GPL-3.0-or-later
#include "relance.h"

#include <iostream>

#include "affichage.h"
#include "dossier_present.h"
#include "workflow/depouillement.h"
#include "workflow/interroges.h"
#include "workflow/messages_resultats.h"

using namespace cli;

int Relance(const std::string& dossier, const std::string& fichierListe)
{
    if (!DossierPresent(dossier))
        return SortieErreur;
    const workflow::ListeInterroges liste = workflow::InterrogesDuFichier(fichierListe);
    // Standard output holds the addresses alone, for a script to use.
    for (const std::string& ligne : liste.illisibles)
        std::cerr << Echappe(ligne) << '\n';
    if (liste.adresses.empty()) {
        std::cerr << workflow::messages::ListeSansAdresse(fichierListe) << '\n';
        return SortieErreur;
    }
    if (workflow::EnregistreInterroges(dossier, liste) != esd::ResultatEcriture::Ecrit)
        std::cerr << workflow::messages::ListeNonGardee(dossier) << '\n';
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    const workflow::Participation participation = workflow::CompareAuxReponses(liste, tableau);
    for (const std::string& adresse : participation.sansReponse)
        std::cout << Echappe(adresse) << '\n';
    for (const std::string& expediteur : participation.horsListe)
        std::cerr << Echappe(workflow::messages::HorsListe(expediteur)) << '\n';
    std::cerr << workflow::messages::ReponsesSurInterroges(participation.repondants, participation.interroges) << '\n';
    return SortieReussie;
}
