// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/connexion_oauth2.h"

#include <iostream>

#include "cli/affichage.h"
#include "cli/collecte_serveur.h"
#include "cli/sorties.h"
#include "cli/usage.h"
#include "trousseau/trousseau.h"
#include "workflow/messages_cli.h"
#include "workflow/messages_connexion.h"
#include "workflow/messages_serveur.h"
#include "workflow/oauth2.h"

namespace cli {

namespace {

workflow::OptionsOAuth2 OptionsJetons(const workflow::OptionsServeur& options)
{
    workflow::OptionsOAuth2 jetons;
    jetons.autorite = options.autorite;
    jetons.delai = options.delai;
    return jetons;
}

std::string AdresseDuCompte(const workflow::CompteImap& compte)
{
    return (compte.tlsImplicite ? "imaps://" : "imap://") + compte.utilisateur + "@" + compte.hote + ":"
        + std::to_string(compte.port) + "/";
}

}  // namespace

std::optional<workflow::FournisseurCourrier> FournisseurDuCompte(const workflow::CompteImap& compte)
{
    const workflow::TableFournisseurs table = workflow::Fournisseurs();
    const workflow::FournisseurCourrier* fournisseur = table.duServeurImap(compte.hote);
    if (!fournisseur)
        fournisseur = table.duDomaine(workflow::DomaineDe(compte.utilisateur));
    return fournisseur ? std::optional(*fournisseur) : std::nullopt;
}

std::string RefusSansMotDePasse(const workflow::CompteImap& compte)
{
    const auto fournisseur = FournisseurDuCompte(compte);
    if (!fournisseur || !fournisseur->sansMotDePasse)
        return {};
    return workflow::OAuth2Possible(*fournisseur)
        ? workflow::messages::ConnexionParLaPageRequise(AdresseDuCompte(compte))
        : workflow::messages::SansIdentifiantNiMotDePasse(fournisseur->nom);
}

Autorisation AutorisationDuTrousseau(const workflow::CompteImap& compte, workflow::OptionsServeur& options)
{
    const std::string cle = workflow::CleAutorisation(workflow::CleDuCompte(compte));
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(cle);
    if (lecture.etat != trousseau::Etat::Fait)
        return Autorisation::Aucune;
    const auto fournisseur = FournisseurDuCompte(compte);
    if (!fournisseur || !workflow::OAuth2Possible(*fournisseur)) {
        std::cerr << workflow::messages::ConnexionImpossibleSansFournisseur(compte.hote) << '\n';
        return Autorisation::Echec;
    }
    const workflow::ResultatOAuth2 resultat
        = workflow::RafraichitJetons(*fournisseur->oauth2, lecture.motDePasse, OptionsJetons(options));
    if (resultat.issue == workflow::IssueOAuth2::Retire) {
        // Forgotten at once: the next run asks for a sign-in, never the
        // same refusal again.
        trousseau::EffaceMotDePasse(cle);
        std::cerr << resultat.erreur << '\n'
                  << workflow::messages::ConnexionParLaPageRequise(AdresseDuCompte(compte)) << '\n';
        return Autorisation::Echec;
    }
    if (resultat.issue != workflow::IssueOAuth2::Obtenu) {
        std::cerr << resultat.erreur << '\n';
        return Autorisation::Echec;
    }
    if (!resultat.jetons.rafraichissement.empty() && resultat.jetons.rafraichissement != lecture.motDePasse)
        trousseau::EnregistreMotDePasse(cle, resultat.jetons.rafraichissement);
    options.jetonOAuth2 = resultat.jetons.acces;
    options.mecanismeOAuth2 = fournisseur->oauth2->mecanisme;
    return Autorisation::Obtenue;
}

std::optional<int> Connecte(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0] != "connecter")
        return std::nullopt;
    const auto lus = LisArgumentsServeur(arguments);
    if (!lus || lus->positionnels.size() != 1 || !EstAdresseServeur(lus->positionnels[0]))
        return ErreurUsage(workflow::messages::UsageConnexion());
    const auto compte = workflow::CompteDeLAdresse(lus->positionnels[0]);
    if (!compte) {
        std::cerr << workflow::messages::AdresseServeurInvalide(lus->positionnels[0]) << '\n';
        return SortieErreur;
    }
    const auto fournisseur = FournisseurDuCompte(*compte);
    if (!fournisseur || !workflow::OAuth2Possible(*fournisseur)) {
        std::cerr << (fournisseur && fournisseur->sansMotDePasse
                ? workflow::messages::SansIdentifiantNiMotDePasse(fournisseur->nom)
                : workflow::messages::ConnexionImpossibleSansFournisseur(compte->hote))
                  << '\n';
        return SortieErreur;
    }
    workflow::ConnexionParNavigateur connexion(*fournisseur->oauth2, compte->utilisateur);
    std::string erreur;
    if (!connexion.prepare(erreur)) {
        std::cerr << erreur << '\n';
        return SortieErreur;
    }
    std::cout << workflow::messages::OuvrezLAdresse(connexion.adresse()) << std::endl;
    const workflow::ResultatOAuth2 resultat = connexion.termine(OptionsJetons(lus->options));
    if (resultat.issue != workflow::IssueOAuth2::Obtenu) {
        std::cerr << resultat.erreur << '\n';
        return SortieErreur;
    }
    const std::string cle = workflow::CleDuCompte(*compte);
    if (resultat.jetons.rafraichissement.empty()
        || trousseau::EnregistreMotDePasse(workflow::CleAutorisation(cle), resultat.jetons.rafraichissement)
            != trousseau::Etat::Fait) {
        std::cerr << workflow::messages::AutorisationNonGardee() << '\n';
        return SortieErreur;
    }
    std::cout << Echappe(workflow::messages::AutorisationEnregistree(cle)) << '\n';
    return SortieReussie;
}

}  // namespace cli
