// SPDX-License-Identifier: GPL-3.0-or-later
#include "relance.h"

#include <iostream>

#include "affichage.h"
#include "cli/collecte_serveur.h"
#include "dossier_present.h"
#include "cli/usage.h"
#include "workflow/messages_cli.h"
#include "workflow/depouillement.h"
#include "workflow/dossier_courrier.h"
#include "workflow/interroges.h"
#include "workflow/journal_envoi.h"
#include "workflow/messages_resultats.h"
#include "workflow/questionnaires_envoyes.h"
#include "workflow/resultats.h"
#include "workflow/source_copie_locale.h"

using namespace cli;

namespace {

// The recipients of the latest message of the mail folder that looks like
// the questionnaire as sent; `nom` names the folder for the user,
// `organisateur` the addresses of the account it comes from.
workflow::ListeInterroges DuQuestionnaire(const workflow::SourceCourrier& source, const std::string& nom,
    const workflow::TableauDepouillement& tableau, const std::vector<std::string>& organisateur = {})
{
    const std::string reference = workflow::ReferenceDuTableau(tableau);
    const workflow::RechercheQuestionnaires recherche
        = workflow::QuestionnairesEnvoyes(source, reference, {}, organisateur);
    if (recherche.trouves.empty())
        return {{}, {}, {workflow::messages::AucunQuestionnaireEnvoye(nom, reference)}, {}};
    const workflow::QuestionnaireEnvoye& envoye = recherche.trouves.front();
    std::cerr << Echappe(workflow::messages::QuestionnaireChoisi(
        envoye.objet, envoye.date ? envoye.date->affichee : std::string(), envoye.interroges.adresses.size()))
              << '\n';
    return envoye.interroges;
}

// Keeps the list for the reference and prints who of it has not answered.
// `fichier`: the list's file, when it came from one.
int Relance(const std::string& dossier, const workflow::TableauDepouillement& tableau,
    const workflow::ListeInterroges& liste, const std::string& fichier = {})
{
    // Standard output holds the addresses alone, for a script to use.
    for (const std::string& ligne : liste.illisibles)
        std::cerr << Echappe(ligne) << '\n';
    if (liste.adresses.empty()) {
        if (!fichier.empty())
            std::cerr << workflow::messages::ListeSansAdresse(fichier) << '\n';
        return SortieErreur;
    }
    if (workflow::EnregistreInterroges(dossier, liste) != esd::ResultatEcriture::Ecrit)
        std::cerr << workflow::messages::ListeNonGardee(dossier) << '\n';
    const workflow::Participation participation
        = workflow::CompareAuxReponses(liste, tableau, workflow::InterrogesParReponse(dossier));
    for (const std::string& adresse : participation.sansReponse)
        std::cout << Echappe(adresse) << '\n';
    for (const std::string& expediteur : participation.horsListe)
        std::cerr << Echappe(workflow::messages::HorsListe(expediteur)) << '\n';
    std::cerr << workflow::messages::ReponsesSurInterroges(participation.repondants, participation.interroges) << '\n';
    return SortieReussie;
}

}  // namespace

int Relance(const std::string& dossier, const std::string& fichierListe)
{
    if (!DossierPresent(dossier))
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    if (workflow::EstDossierDeCourrier(fichierListe))
        return Relance(
            dossier, tableau, DuQuestionnaire(workflow::DossierCourrier(fichierListe), fichierListe, tableau));
    return Relance(dossier, tableau, workflow::InterrogesDuFichier(fichierListe), fichierListe);
}

std::optional<int> RelanceServeur(const std::vector<std::string>& arguments)
{
    if (!CommandeDuServeur(arguments, "relance"))
        return std::nullopt;
    const auto lus = LisArgumentsServeur(arguments);
    if (!lus || lus->positionnels.size() != 2 || !EstAdresseServeur(lus->positionnels[1]))
        return ErreurUsage(workflow::messages::UsageRelanceServeur());
    const std::string& dossier = lus->positionnels[0];
    workflow::OptionsServeur options = lus->options;
    const auto acces = AccesAuServeur(lus->positionnels[1], dossier, options);
    if (!acces)
        return SortieErreur;
    const workflow::CopieDuCompte copie
        = workflow::TelechargeDossier(acces->compte, acces->motDePasse, acces->options(options), AfficheTelechargement);
    for (const std::string& ligne : copie.lignes)
        std::cerr << Echappe(ligne) << '\n';
    if (copie.issue == workflow::IssueCollecte::Impossible)
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    const workflow::SourceCopieLocale source(
        workflow::CopieLocale(copie.dossierDonnees, acces->compte), acces->compte.dossier);
    return Relance(dossier, tableau,
        DuQuestionnaire(source, acces->compte.dossier, tableau, workflow::AdressesDuCompte(acces->compte)));
}
