// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/envoi.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "cli/affichage.h"
#include "cli/collecte_serveur.h"
#include "workflow/envoi_fournisseur.h"
#include "cli/sorties.h"
#include "cli/usage.h"
#include "esd/fichier.h"
#include "workflow/depouillement.h"
#include "workflow/envoi.h"
#include "workflow/journal_envoi.h"
#include "workflow/messages_cli.h"
#include "workflow/messages_envoi.h"

namespace cli {

namespace {

struct OptionsEnvoi {
    ArgumentsServeur serveur;
    std::optional<std::size_t> confirme;
    bool essai = false;
    std::string de;
    std::string smtp;
    std::string texte;  // a reminder's words, from a file
    workflow::ReglesEnvoi regles;
    // The pace was given: it replaces the provider's.
    bool rythmeDonne = false;
};

std::optional<unsigned> Entier(const std::string& texte)
{
    unsigned valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size() || valeur == 0)
        return std::nullopt;
    return valeur;
}

// This command's options taken out, the others read as the server's.
std::optional<OptionsEnvoi> LisOptions(const std::vector<std::string>& arguments, bool rappel)
{
    OptionsEnvoi options;
    std::vector<std::string> reste{arguments.front()};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--essai") {
            options.essai = true;
            continue;
        }
        if (argument == "--copie-par-le-serveur") {
            options.regles.copieParLeServeur = true;
            continue;
        }
        if (rappel && argument == "--envoyer")
            continue;
        const bool avecValeur = argument == "--confirme" || argument == "--de" || argument == "--smtp"
            || argument == "--par-minute" || argument == "--par-jour" || (rappel && argument == "--texte");
        if (!avecValeur) {
            reste.push_back(argument);
            continue;
        }
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const std::string& valeur = arguments[++i];
        if (argument == "--de") {
            options.de = valeur;
        } else if (argument == "--smtp") {
            options.smtp = valeur;
        } else if (argument == "--texte") {
            options.texte = valeur;
        } else {
            const auto nombre = Entier(valeur);
            if (!nombre)
                return std::nullopt;
            if (argument == "--confirme")
                options.confirme = *nombre;
            else if (argument == "--par-minute")
                options.regles.parMinute = *nombre;
            else
                options.regles.parJour = *nombre;
            options.rythmeDonne = options.rythmeDonne || argument != "--confirme";
        }
    }
    auto serveur = LisArgumentsServeur(reste);
    if (!serveur)
        return std::nullopt;
    options.serveur = std::move(*serveur);
    return options;
}

std::optional<workflow::CompteEnvoi> CompteDEnvoi(
    const OptionsEnvoi& options, const AccesServeur& acces, const workflow::OptionsServeur& connexion)
{
    workflow::CompteEnvoi compte;
    compte.compte = acces.compte;
    compte.motDePasse = acces.motDePasse;
    // An account signed in by its provider's page sends by its access token.
    compte.jeton = connexion.jetonOAuth2;
    compte.regles = options.regles;
    compte.autorite = options.serveur.options.autorite;
    compte.delai = options.serveur.options.delai;
    // The folder the address names: the one of the sent messages.
    if (acces.compte.dossier != "INBOX")
        compte.dossierEnvoyes = acces.compte.dossier;
    if (!options.smtp.empty() && !workflow::ServeurSmtpDeLAdresse(options.smtp, compte.compte)) {
        std::cerr << workflow::messages::AdresseSmtpInvalide(options.smtp) << '\n';
        return std::nullopt;
    }
    const std::string de = options.de.empty() ? acces.compte.utilisateur : options.de;
    const auto adresses = workflow::AdressesDuTexte(de);
    if (adresses.size() != 1 || !workflow::EstAdresseEnvoyable(adresses.front())) {
        std::cerr << workflow::messages::ExpediteurInconnu(de) << '\n';
        return std::nullopt;
    }
    compte.expediteur = {adresses.front(), workflow::NomAvecLAdresse(de, adresses.front())};
    workflow::AppliqueLeFournisseur(compte);
    if (options.rythmeDonne) {
        compte.regles.parMinute = options.regles.parMinute;
        compte.regles.parJour = options.regles.parJour;
    }
    return compte;
}

bool AfficheProgression(std::size_t faits, std::size_t total)
{
    std::cerr << workflow::messages::Progression(faits, total) << '\n';
    return true;
}

int Sortie(const workflow::BilanEnvoi& bilan)
{
    for (const std::string& ligne : bilan.refus)
        std::cerr << Echappe(ligne) << '\n';
    for (const std::string& ligne : bilan.incertains)
        std::cerr << Echappe(ligne) << '\n';
    for (const std::string& ligne : bilan.copies)
        std::cerr << Echappe(ligne) << '\n';
    std::cout << workflow::messages::BilanEnvoye(bilan.envoyes, bilan.total) << '\n';
    if (bilan.restants > 0)
        std::cout << workflow::messages::Restants(bilan.restants) << '\n';
    if (!bilan.arret.empty())
        std::cerr << Echappe(bilan.arret) << '\n';
    if (bilan.envoyes == 0 && !bilan.arret.empty())
        return SortieErreur;
    return bilan.restants > 0 || !bilan.refus.empty() || !bilan.incertains.empty() ? SortieIncomplete : SortieReussie;
}

// Shows the plan, then sends once the number of people is confirmed.
int Execute(const workflow::PlanEnvoi& plan, const OptionsEnvoi& options, const workflow::CompteEnvoi& compte)
{
    if (!plan.impossible.empty()) {
        std::cerr << Echappe(plan.impossible) << '\n';
        return SortieErreur;
    }
    for (const std::string& ligne : plan.ecartes)
        std::cerr << Echappe(ligne) << '\n';
    for (const std::string& ligne : plan.incertains)
        std::cerr << Echappe(ligne) << '\n';
    if (plan.dejaEnvoyes > 0)
        std::cerr << workflow::messages::DejaEnvoyes(plan.dejaEnvoyes) << '\n';
    if (options.essai) {
        const workflow::BilanEnvoi bilan = workflow::EnvoieEssai(plan, compte);
        if (bilan.envoyes == 1)
            std::cout << workflow::messages::EssaiEnvoye << '\n';
        return Sortie(bilan);
    }
    if (plan.aEnvoyer.empty()) {
        std::cout << workflow::messages::RienAEnvoyer << '\n';
        return SortieReussie;
    }
    if (!options.confirme) {
        // Line by line: each line's control characters shown, not its breaks.
        const std::string apercu = workflow::ApercuDuPlan(plan, compte);
        for (std::size_t debut = 0; debut < apercu.size();) {
            const std::size_t fin = std::min(apercu.find('\n', debut), apercu.size());
            std::cout << Echappe(apercu.substr(debut, fin - debut)) << '\n';
            debut = fin + 1;
        }
        std::cerr << workflow::messages::ConfirmationCli(plan.aEnvoyer.size()) << '\n';
        return SortieUsage;
    }
    if (*options.confirme != plan.aEnvoyer.size()) {
        std::cerr << workflow::messages::ConfirmationFausse(*options.confirme, plan.aEnvoyer.size()) << '\n';
        return SortieUsage;
    }
    return Sortie(workflow::Envoie(plan, compte, {AfficheProgression, {}, {}}));
}

}  // namespace

std::optional<int> Envoyer(const std::vector<std::string>& arguments)
{
    if (!CommandeDuServeur(arguments, "envoyer"))
        return std::nullopt;
    const auto options = LisOptions(arguments, false);
    const auto& positionnels = options ? options->serveur.positionnels : std::vector<std::string>{};
    if (!options || positionnels.size() < 2 || positionnels.size() > 3 || !EstAdresseServeur(positionnels.back()))
        return ErreurUsage(workflow::messages::UsageEnvoyer());
    const std::string& dossier = positionnels[0];
    workflow::OptionsServeur optionsServeur = options->serveur.options;
    const auto acces = AccesAuServeur(positionnels.back(), dossier, optionsServeur);
    if (!acces)
        return SortieErreur;
    const auto compte = CompteDEnvoi(*options, *acces, optionsServeur);
    if (!compte)
        return SortieErreur;
    workflow::ListeInterroges liste;
    if (positionnels.size() == 3) {
        liste = workflow::InterrogesDuFichier(positionnels[1]);
        for (const std::string& ligne : liste.illisibles)
            std::cerr << Echappe(ligne) << '\n';
    } else if (const auto enregistree = workflow::InterrogesEnregistres(dossier)) {
        liste = *enregistree;
    }
    workflow::PlanEnvoi plan = workflow::PlanifieQuestionnaire(dossier, liste);
    if (plan.impossible.empty() && positionnels.size() == 3 && options->confirme) {
        liste.objet = plan.questionnaire.objet;
        if (workflow::EnregistreInterroges(dossier, liste) != esd::ResultatEcriture::Ecrit)
            std::cerr << workflow::messages::ListeNonGardee(dossier) << '\n';
    }
    return Execute(plan, *options, *compte);
}

std::optional<int> RelanceEnvoyer(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0] != "relance"
        || std::find(arguments.begin(), arguments.end(), "--envoyer") == arguments.end())
        return std::nullopt;
    const auto options = LisOptions(arguments, true);
    if (!options || options->serveur.positionnels.size() != 2 || !EstAdresseServeur(options->serveur.positionnels[1]))
        return ErreurUsage(workflow::messages::UsageRelanceEnvoyer());
    const std::string& dossier = options->serveur.positionnels[0];
    workflow::OptionsServeur optionsServeur = options->serveur.options;
    const auto acces = AccesAuServeur(options->serveur.positionnels[1], dossier, optionsServeur);
    if (!acces)
        return SortieErreur;
    const auto compte = CompteDEnvoi(*options, *acces, optionsServeur);
    if (!compte)
        return SortieErreur;
    std::string texte(workflow::messages::IntroductionRappel);
    if (!options->texte.empty()) {
        const auto lu = esd::LisFichier(options->texte);
        if (!lu) {
            std::cerr << workflow::messages::ListeIllisible(options->texte) << '\n';
            return SortieErreur;
        }
        texte = *lu;
    }
    const auto liste = workflow::InterrogesEnregistres(dossier);
    if (!liste) {
        std::cerr << workflow::messages::SansPersonne << '\n';
        return SortieErreur;
    }
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    const workflow::Participation participation
        = workflow::CompareAuxReponses(*liste, tableau, workflow::InterrogesParReponse(dossier));
    workflow::ListeInterroges sansReponse;
    for (const std::string& adresse : participation.sansReponse) {
        sansReponse.adresses.push_back(adresse);
        for (std::size_t i = 0; i < liste->adresses.size(); ++i) {
            if (liste->adresses[i] == adresse && i < liste->noms.size())
                sansReponse.noms.push_back(liste->noms[i]);
        }
        sansReponse.noms.resize(sansReponse.adresses.size());
    }
    std::cerr << workflow::messages::ReponsesSurInterroges(participation.repondants, participation.interroges) << '\n';
    return Execute(workflow::PlanifieRappel(dossier, sansReponse, texte), *options, *compte);
}

}  // namespace cli
