// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the connections to the server that receives and to the one that
// sends share of libcurl: TLS that must be had and checked, the server's
// lines kept for the user, the meaning of an outcome.

#include <curl/curl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "esd/connexion_courrier.h"

namespace esd {

// What libcurl's outcome means; `erreur`, its error buffer, tells a TLS
// version refused apart from a cut connection.
EtatConnexion EtatDeCurl(CURL* curl, CURLcode code, std::string_view erreur = {});

// TLS from the first byte or STARTTLS, required; the certificate checked
// against the system's authorities, and `autorite` when not empty, and
// against the host name.
void ExigeTlsVerifie(CURL* curl, const std::string& autorite);

// The server's last lines kept in `lignes` as the exchange goes; never a line
// the program sent, which may hold the password.
void GardeLignesServeur(CURL* curl, std::vector<std::string>* lignes);

// The transfer stops when `continuer` answers false, asked as it goes;
// nothing stops it when `continuer` is null.
void ArreteSurDemande(CURL* curl, const std::function<bool()>* continuer);

// SCHEMA://HOST:PORT, an IPv6 address within brackets.
std::string UrlDuServeur(std::string_view schema, const std::string& hote, unsigned port);

}  // namespace esd
