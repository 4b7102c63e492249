// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/connexion_sasl.h"

#include <curl/curl.h>

namespace esd {

void ChoisitConnexionSasl(void* poignee, const ParametresConnexion& parametres)
{
    CURL* curl = static_cast<CURL*>(poignee);
    if (parametres.jetonOAuth2.empty()) {
        curl_easy_setopt(curl, CURLOPT_PASSWORD, parametres.motDePasse.c_str());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=*");
        return;
    }
    curl_easy_setopt(curl, CURLOPT_XOAUTH2_BEARER, parametres.jetonOAuth2.c_str());
    // With a bearer, libcurl offers OAUTHBEARER, then XOAUTH2, as the
    // server advertises them; a provider's table entry may name one.
    const std::string options = "AUTH=" + (parametres.mecanismeOAuth2.empty() ? "*" : parametres.mecanismeOAuth2);
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, options.c_str());
}

void OublieSecretSasl(void* poignee)
{
    CURL* curl = static_cast<CURL*>(poignee);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
    curl_easy_setopt(curl, CURLOPT_XOAUTH2_BEARER, "");
}

}  // namespace esd
