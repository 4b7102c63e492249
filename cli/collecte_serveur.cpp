// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/collecte_serveur.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "cli/affichage.h"
#include "cli/connexion_oauth2.h"
#include "cli/dossier_present.h"
#include "cli/sorties.h"
#include "cli/usage.h"
#include "esd/secret.h"
#include "esd/terminal.h"
#include "trousseau/trousseau.h"
#include "workflow/messages_cli.h"
#include "workflow/collecte_serveur.h"
#include "workflow/messages_serveur.h"

namespace cli {

namespace {

struct Arguments {
    std::string adresse;
    std::string corrigible;
    workflow::OptionsServeur options;
};

std::optional<Arguments> LisArguments(const std::vector<std::string>& arguments)
{
    auto lus = LisArgumentsServeur(arguments);
    if (!lus || lus->positionnels.size() != 2)
        return std::nullopt;
    return Arguments{lus->positionnels[0], lus->positionnels[1], lus->options};
}

int Sortie(workflow::IssueCollecte issue)
{
    switch (issue) {
    case workflow::IssueCollecte::Complete:
        return SortieReussie;
    case workflow::IssueCollecte::Partielle:
        return SortieIncomplete;
    case workflow::IssueCollecte::Impossible:
        break;
    }
    return SortieErreur;
}

std::uint64_t OctetsRecus = 0;
std::uint64_t OctetsAttendus = 0;

void NoteOctets(std::uint64_t recus, std::uint64_t attendus)
{
    OctetsRecus = recus;
    OctetsAttendus = attendus;
}

// The keyring's entry, else the environment, else the terminal. The
// environment's is taken out in any case, for no other program to inherit it.
std::optional<std::string> MotDePasse(const workflow::CompteImap& compte)
{
    std::optional<std::string> environnement = esd::PrendsVariableSecrete("TALVORIN_MOT_DE_PASSE");
    trousseau::Lecture lecture = trousseau::LisMotDePasse(workflow::CleDuCompte(compte));
    if (lecture.etat == trousseau::Etat::Fait) {
        if (environnement)
            esd::EffaceSecret(*environnement);
        return std::move(lecture.motDePasse);
    }
    if (environnement)
        return environnement;
    if (lecture.etat == trousseau::Etat::Indisponible)
        std::cerr << workflow::messages::TrousseauIndisponible() << '\n';
    return esd::DemandeSansEcho(workflow::messages::DemandeMotDePasse(workflow::CleDuCompte(compte)));
}

}  // namespace

bool EstAdresseServeur(const std::string& argument)
{
    return argument.starts_with("imaps://") || argument.starts_with("imap://");
}

bool CommandeDuServeur(const std::vector<std::string>& arguments, std::string_view commande)
{
    return arguments.size() >= 3 && arguments[0] == commande
        && std::any_of(arguments.begin() + 1, arguments.end(), EstAdresseServeur);
}

AccesServeur::AccesServeur(workflow::CompteImap leCompte, std::string& source)
    : compte(std::move(leCompte)), motDePasse(source)
{
    esd::EffaceSecret(source);
}

AccesServeur::~AccesServeur()
{
    esd::EffaceSecret(motDePasse);
}

workflow::OptionsServeur AccesServeur::options(const workflow::OptionsServeur& options)
{
    workflow::OptionsServeur avecEffacement = options;
    // libcurl's buffers too: this process has nothing else that may hold the
    // same bytes.
    avecEffacement.connecte = [this] {
        std::vector<std::string> formes = esd::FormesDuMotDePasse(compte.utilisateur, motDePasse);
        esd::EffaceSecret(motDePasse);
        esd::EffaceDeLaMemoire(formes);
    };
    return avecEffacement;
}

std::unique_ptr<AccesServeur> AccesAuServeur(
    const std::string& adresse, const std::string& dossier, workflow::OptionsServeur& options)
{
    if (workflow::AdresseAvecMotDePasse(adresse)) {
        std::cerr << workflow::messages::MotDePasseDansLAdresse() << '\n';
        return nullptr;
    }
    auto compte = workflow::CompteDeLAdresse(adresse);
    if (!compte) {
        std::cerr << workflow::messages::AdresseServeurInvalide(adresse) << '\n';
        return nullptr;
    }
    if (!DossierPresent(dossier))
        return nullptr;
    switch (AutorisationDuTrousseau(*compte, options)) {
    case Autorisation::Obtenue: {
        std::string sansMotDePasse;
        return std::make_unique<AccesServeur>(std::move(*compte), sansMotDePasse);
    }
    case Autorisation::Echec:
        return nullptr;
    case Autorisation::Aucune:
        break;
    }
    if (const std::string refus = RefusSansMotDePasse(*compte); !refus.empty()) {
        std::cerr << refus << '\n';
        return nullptr;
    }
    auto motDePasse = MotDePasse(*compte);
    if (!motDePasse) {
        std::cerr << workflow::messages::SansMotDePasse() << '\n';
        return nullptr;
    }
    return std::make_unique<AccesServeur>(std::move(*compte), *motDePasse);
}

std::optional<ArgumentsServeur> LisArgumentsServeur(const std::vector<std::string>& arguments)
{
    ArgumentsServeur lus;
    lus.options.octets = NoteOctets;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool avecValeur = argument == "--ca" || argument == "--delai";
        if (avecValeur && i + 1 >= arguments.size())
            return std::nullopt;
        if (argument == "--ca") {
            lus.options.autorite = arguments[++i];
        } else if (argument == "--delai") {
            const std::string& texte = arguments[++i];
            unsigned secondes = 0;
            const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), secondes);
            if (erreur != std::errc() || fin != texte.data() + texte.size() || secondes == 0)
                return std::nullopt;
            lus.options.delai = std::chrono::seconds(secondes);
        } else {
            lus.positionnels.push_back(argument);
        }
    }
    return lus;
}

// Told as each message arrives, shown about once a second and at the end.
bool AfficheTelechargement(std::size_t faits, std::size_t total)
{
    static std::chrono::steady_clock::time_point dernier;
    const auto maintenant = std::chrono::steady_clock::now();
    if (faits != total && maintenant - dernier < std::chrono::seconds(1))
        return true;
    dernier = maintenant;
    std::cerr << workflow::messages::Telechargement(faits, total, OctetsRecus, OctetsAttendus) << '\n';
    return true;
}

std::optional<int> CollecteServeur(const std::vector<std::string>& arguments)
{
    if (!CommandeDuServeur(arguments, "collecter"))
        return std::nullopt;
    const auto lus = LisArguments(arguments);
    if (!lus)
        return ErreurUsage(workflow::messages::UsageCollecteServeur());
    workflow::OptionsServeur options = lus->options;
    const auto acces = AccesAuServeur(lus->adresse, lus->corrigible, options);
    if (!acces)
        return SortieErreur;
    const workflow::ResultatCollecteServeur resultat = workflow::CollecteServeur(
        acces->compte, acces->motDePasse, lus->corrigible, acces->options(options), AfficheTelechargement);
    for (const std::string& ligne : resultat.lignes)
        std::cout << Echappe(ligne) << '\n';
    return Sortie(resultat.issue);
}

}  // namespace cli
