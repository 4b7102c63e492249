// SPDX-License-Identifier: GPL-3.0-or-later
#include "relance.h"

#include <iostream>

#include "affichage.h"
#include "dossier_present.h"
#include "workflow/depouillement.h"
#include "workflow/dossier_courrier.h"
#include "workflow/interroges.h"
#include "workflow/messages_resultats.h"
#include "workflow/questionnaires_envoyes.h"
#include "workflow/resultats.h"

using namespace cli;

namespace {

// A mail folder gives the recipients of the latest message in it that looks
// like the questionnaire as sent; any other file is read as a list.
workflow::ListeInterroges Liste(const std::string& chemin, const workflow::TableauDepouillement& tableau)
{
    if (!workflow::EstDossierDeCourrier(chemin))
        return workflow::InterrogesDuFichier(chemin);
    const std::string reference = workflow::ReferenceDuTableau(tableau);
    const workflow::RechercheQuestionnaires recherche
        = workflow::QuestionnairesEnvoyes(workflow::DossierCourrier(chemin), reference);
    if (recherche.trouves.empty())
        return {{}, {}, {workflow::messages::AucunQuestionnaireEnvoye(chemin, reference)}};
    const workflow::QuestionnaireEnvoye& envoye = recherche.trouves.front();
    std::cerr << Echappe(workflow::messages::QuestionnaireChoisi(
        envoye.objet, envoye.date ? envoye.date->affichee : std::string(), envoye.interroges.adresses.size()))
              << '\n';
    return envoye.interroges;
}

}  // namespace

int Relance(const std::string& dossier, const std::string& fichierListe)
{
    if (!DossierPresent(dossier))
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    const workflow::ListeInterroges liste = Liste(fichierListe, tableau);
    // Standard output holds the addresses alone, for a script to use.
    for (const std::string& ligne : liste.illisibles)
        std::cerr << Echappe(ligne) << '\n';
    if (liste.adresses.empty()) {
        if (!workflow::EstDossierDeCourrier(fichierListe))
            std::cerr << workflow::messages::ListeSansAdresse(fichierListe) << '\n';
        return SortieErreur;
    }
    if (workflow::EnregistreInterroges(dossier, liste) != esd::ResultatEcriture::Ecrit)
        std::cerr << workflow::messages::ListeNonGardee(dossier) << '\n';
    const workflow::Participation participation = workflow::CompareAuxReponses(liste, tableau);
    for (const std::string& adresse : participation.sansReponse)
        std::cout << Echappe(adresse) << '\n';
    for (const std::string& expediteur : participation.horsListe)
        std::cerr << Echappe(workflow::messages::HorsListe(expediteur)) << '\n';
    std::cerr << workflow::messages::ReponsesSurInterroges(participation.repondants, participation.interroges) << '\n';
    return SortieReussie;
}
