// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One HTTPS request by libcurl: https only, the certificate checked against
// the system's authorities and the host name, the answer bounded in size and
// time. A redirect is followed only to the same host, over https, a few
// times; one to another host is refused unfetched.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "esd/url.h"

namespace esd {

struct RequeteHttps {
    std::string url;
    // application/x-www-form-urlencoded; empty: a GET.
    std::string formulaire;
    // One more certificate authority trusted beside the system's, or none.
    std::string autorite;
    std::size_t tailleMax = 64 << 10;
    std::chrono::milliseconds delai{15000};
    // Asked a few times a second: false stops the request.
    std::function<bool()> continuer;
};

enum class EtatHttps {
    Reponse,
    HoteInconnu,
    Injoignable,
    Certificat,
    TropGrand,
    // To another host, or past the few allowed.
    RedirectionRefusee,
    Silence,
    Interrompue,
    Echec,
};

struct ReponseHttps {
    EtatHttps etat = EtatHttps::Echec;
    long statut = 0;
    std::string corps;
};

ReponseHttps EnvoieRequeteHttps(const RequeteHttps& requete);

}  // namespace esd
