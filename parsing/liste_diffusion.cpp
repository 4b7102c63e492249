// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/liste_diffusion.h"

#include "esd/casse.h"
#include "esd/nettoyage.h"

namespace parsing {

namespace {

// "'Thomas Muller' via Choristes" gives "Thomas Muller": the name as the
// list shows it, the quotes Google Groups puts around it gone.
std::optional<std::string> PersonneDuNom(std::string_view nom)
{
    constexpr std::string_view Via = " via ";
    const auto via = nom.rfind(Via);
    if (via == std::string_view::npos || esd::OteBlancs(nom.substr(via + Via.size())).empty())
        return std::nullopt;
    std::string_view personne = esd::OteBlancs(nom.substr(0, via));
    if (personne.size() >= 2 && (personne.front() == '\'' || personne.front() == '"')
        && personne.back() == personne.front())
        personne = esd::OteBlancs(personne.substr(1, personne.size() - 2));
    if (personne.empty())
        return std::nullopt;
    return std::string(personne);
}

bool MemeAdresse(std::string_view a, std::string_view b)
{
    return !a.empty() && esd::EgalSansCasse(a, b);
}

// groups.io keeps the member's address in its own: "thomas=exemple.fr@groups.io".
std::string AdresseEnchassee(std::string_view adresse)
{
    const auto arobase = adresse.rfind('@');
    if (arobase == std::string_view::npos)
        return {};
    const std::string_view local = adresse.substr(0, arobase);
    const auto egal = local.rfind('=');
    if (egal == std::string_view::npos || egal == 0)
        return {};
    const std::string_view domaine = local.substr(egal + 1);
    if (domaine.find('.') == std::string_view::npos || domaine.back() == '.')
        return {};
    return std::string(local.substr(0, egal)) + "@" + std::string(domaine);
}

}  // namespace

std::string AdresseDeListPost(std::string_view valeur)
{
    constexpr std::string_view Mailto = "mailto:";
    const auto debut = esd::TrouveSansCasse(valeur, Mailto);
    if (debut == std::string_view::npos)
        return {};
    const std::string_view reste = valeur.substr(debut + Mailto.size());
    return std::string(esd::OteBlancs(reste.substr(0, reste.find_first_of(">?,"))));
}

bool EcritParUneListe(const AdresseExpediteur& from, std::string_view adresseListe)
{
    return PersonneDuNom(from.nom) || MemeAdresse(from.adresse, adresseListe);
}

std::optional<AdresseExpediteur> AuteurSousLaListe(const AdresseExpediteur& from, const EntetesDeListe& entetes)
{
    if (!EcritParUneListe(from, entetes.adresseListe))
        return std::nullopt;
    const auto nomDeListe = PersonneDuNom(from.nom);
    // A list names a member who gave no name by the address
    // ("alice@exemple.org via Choristes"): that is no name.
    const bool adresseSeule = nomDeListe && nomDeListe->find('@') != std::string::npos;
    const std::string personne = adresseSeule ? std::string() : nomDeListe.value_or("");
    // Any address that is not the list's own, named as the list named the
    // person when it gives no name of its own.
    const auto auteur = [&](const AdresseExpediteur& boite) -> std::optional<AdresseExpediteur> {
        if (boite.adresse.empty() || MemeAdresse(boite.adresse, from.adresse)
            || MemeAdresse(boite.adresse, entetes.adresseListe))
            return std::nullopt;
        return AdresseExpediteur{boite.nom.empty() ? personne : boite.nom, boite.adresse};
    };
    // In order of trust: the headers that say who wrote, the address the
    // list built from the person's, then those meant for replies.
    std::vector<AdresseExpediteur> candidats = entetes.origine;
    candidats.push_back({{}, AdresseEnchassee(from.adresse)});
    candidats.insert(candidats.end(), entetes.repondreA.begin(), entetes.repondreA.end());
    // Mailman puts the person in Cc when Reply-To already names the list;
    // anyone else in copy is someone else.
    for (const auto& boite : entetes.copie)
        if ((!personne.empty() && esd::EgalSansCasse(boite.nom, personne))
            || (adresseSeule && MemeAdresse(*nomDeListe, boite.adresse)))
            candidats.push_back(boite);
    candidats.insert(candidats.end(), entetes.expediteurOriginal.begin(), entetes.expediteurOriginal.end());
    for (const auto& candidat : candidats)
        if (auto trouve = auteur(candidat))
            return trouve;
    return std::nullopt;
}

}  // namespace parsing
