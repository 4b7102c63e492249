// SPDX-License-Identifier: GPL-3.0-or-later
// What a sign-in reads from the network: a domain's autoconfig file (as the
// providers' table is read too), a token endpoint's answer, the browser's
// redirect. Nothing may crash, and whatever is kept must have the shape the
// connection relies on: a host name, a port, printable tokens.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "parsing/config_courrier.h"
#include "parsing/reponse_jeton.h"
#include "workflow/oauth2.h"

namespace {

void VerifieServeur(const std::optional<parsing::ServeurCourrier>& serveur)
{
    if (serveur
        && (!parsing::EstHoteValide(serveur->hote) || serveur->port == 0 || serveur->port > 65535
            || serveur->connexions.empty()))
        std::abort();
}

bool EstImprimable(const std::string& texte)
{
    for (const char c : texte)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    for (const auto provenance : {parsing::Provenance::Table, parsing::Provenance::Reseau}) {
        const auto fournisseurs = parsing::LisConfigCourrier(octets, provenance);
        if (!fournisseurs)
            continue;
        for (const auto& fournisseur : *fournisseurs) {
            VerifieServeur(fournisseur.imap);
            VerifieServeur(fournisseur.smtp);
            if (provenance == parsing::Provenance::Reseau && (fournisseur.oauth2 || fournisseur.motDePasseApplication))
                std::abort();
        }
    }
    if (const auto jeton = parsing::LisReponseJeton(octets); jeton && jeton->erreur.empty()
        && (jeton->jetonAcces.empty() || !EstImprimable(jeton->jetonAcces)
            || !EstImprimable(jeton->jetonRafraichissement)))
        std::abort();
    (void)workflow::ParametreDeRequete("/?" + std::string(octets), "code");
    return 0;
}
