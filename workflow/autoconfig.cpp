// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/autoconfig.h"

#include <algorithm>

#include "esd/requete_https.h"

namespace workflow {

namespace {

// A real file is a few kilobytes.
constexpr std::size_t TailleMaxAutoconfig = 64 << 10;

}  // namespace

std::optional<FournisseurCourrier> AutoconfigDuDomaine(const std::string& domaine, const OptionsAutoconfig& options)
{
    if (!parsing::EstHoteValide(domaine))
        return std::nullopt;
    esd::RequeteHttps requete;
    requete.url = "https://autoconfig." + domaine + (options.port == 443 ? "" : ":" + std::to_string(options.port))
        + "/mail/config-v1.1.xml";
    requete.autorite = options.autorite;
    requete.tailleMax = TailleMaxAutoconfig;
    requete.delai = options.delai;
    requete.continuer = options.continuer;
    const esd::ReponseHttps reponse = esd::EnvoieRequeteHttps(requete);
    if (reponse.etat != esd::EtatHttps::Reponse || reponse.statut != 200)
        return std::nullopt;
    auto fournisseurs = parsing::LisConfigCourrier(reponse.corps, parsing::Provenance::Reseau);
    if (!fournisseurs)
        return std::nullopt;
    // The file may list several domains; the one asked for must be among them.
    const auto trouve = std::find_if(fournisseurs->begin(), fournisseurs->end(), [&](const FournisseurCourrier& f) {
        return f.imap && std::find(f.domaines.begin(), f.domaines.end(), domaine) != f.domaines.end();
    });
    if (trouve == fournisseurs->end())
        return std::nullopt;
    return std::move(*trouve);
}

}  // namespace workflow
