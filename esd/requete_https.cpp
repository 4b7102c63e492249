// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/requete_https.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "esd/etat_curl.h"

namespace esd {

namespace {

// Performs a GET or a form POST with libcurl and walks any redirects itself. EnvoieRequeteHttps
// takes the origin of the first URL, then calls UneRequete once per hop. Each hop has a fresh
// handle, gathers the body through Recoit and gets its curl code turned into an EtatHttps by
// EtatDuCode. It hands back the redirect target as text, so the origins are compared before
// anything is fetched from there.
constexpr const char* AutoritesSysteme = "/etc/ssl/certs";
constexpr int RedirectionsMax = 3;

struct LibereCurl {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct LibereUrl {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct Reception {
    std::string* corps;
    std::size_t tailleMax;
    bool tropGrand = false;
};

// Returning 0 for a non-empty block makes libcurl end the transfer with a write error. The limit
// is inclusive: with 60000 bytes held and a limit of 65536, a block of 5536 goes in, one of 5537
// is refused whole.
std::size_t Recoit(char* donnees, std::size_t, std::size_t taille, void* reception)
{
    auto& recue = *static_cast<Reception*>(reception);
    if (recue.corps->size() + taille > recue.tailleMax) {
        recue.tropGrand = true;
        return 0;
    }
    recue.corps->append(donnees, taille);
    return taille;
}

EtatHttps EtatDuCode(CURLcode code, bool tropGrand)
{
    switch (code) {
    case CURLE_OK:
        return EtatHttps::Reponse;
    case CURLE_COULDNT_RESOLVE_HOST:
        return EtatHttps::HoteInconnu;
    case CURLE_COULDNT_CONNECT:
        return EtatHttps::Injoignable;
    // A failed TLS handshake or an unreadable authority file lands here too, not only a rejected
    // certificate.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return EtatHttps::Certificat;
    case CURLE_OPERATION_TIMEDOUT:
        return EtatHttps::Silence;
    case CURLE_ABORTED_BY_CALLBACK:
        return EtatHttps::Interrompue;
    case CURLE_WRITE_ERROR:
        return tropGrand ? EtatHttps::TropGrand : EtatHttps::Echec;
    default:
        return EtatHttps::Echec;
    }
}

// The host and port of an https URL; empty for any other URL.
std::string Origine(const std::string& url)
{
    const std::unique_ptr<CURLU, LibereUrl> analyse(curl_url());
    if (!analyse || curl_url_set(analyse.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    char* schema = nullptr;
    char* hote = nullptr;
    char* port = nullptr;
    std::string origine;
    // CURLU_DEFAULT_PORT supplies 443 when the URL names no port, so the same host with and
    // without ":443" gives one origin.
    if (curl_url_get(analyse.get(), CURLUPART_SCHEME, &schema, 0) == CURLUE_OK
        && curl_url_get(analyse.get(), CURLUPART_HOST, &hote, 0) == CURLUE_OK
        && curl_url_get(analyse.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK
        && std::string(schema) == "https")
        origine = std::string(hote) + ":" + port;
    // The chain above can stop early; curl_free accepts the pointers still null.
    curl_free(schema);
    curl_free(hote);
    curl_free(port);
    return origine;
}

ReponseHttps UneRequete(const RequeteHttps& requete, const std::string& url, std::string& redirection)
{
    ReponseHttps reponse;
    const std::unique_ptr<CURL, LibereCurl> poignee(curl_easy_init());
    CURL* curl = poignee.get();
    if (!curl)
        return reponse;
    Reception reception{&reponse.corps, requete.tailleMax};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Tokens travel here: whatever the system's settings allow, nothing
    // older than TLS 1.2, as for the mail server.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!requete.autorite.empty()) {
        // CAINFO takes the place of libcurl's default bundle, so CAPATH keeps the system's
        // authorities accepted beside the added one.
        curl_easy_setopt(curl, CURLOPT_CAINFO, requete.autorite.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, AutoritesSysteme);
    }
    // Nothing from the environment: no proxy a variable names, no .netrc.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Bounds one hop, connection included: at 15000 ms, four hops can take about 60 s.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(requete.delai.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Recoit);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
    ArreteSurDemande(curl, &requete.continuer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Talvorin");
    if (!requete.formulaire.empty()) {
        // libcurl keeps this pointer without copying the text, so requete must outlive the
        // transfer. Setting it also makes the request a POST.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, requete.formulaire.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(requete.formulaire.size()));
    }
    reponse.etat = EtatDuCode(curl_easy_perform(curl), reception.tropGrand);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reponse.statut);
    char* suivante = nullptr;
    // The target comes as an absolute URL in memory the handle owns, hence the copy before the
    // handle goes.
    if (reponse.statut >= 300 && reponse.statut < 400
        && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &suivante) == CURLE_OK && suivante)
        redirection = suivante;
    return reponse;
}

}  // namespace

ReponseHttps EnvoieRequeteHttps(const RequeteHttps& requete)
{
    static std::once_flag initialisation;
    std::call_once(initialisation, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::string origine = Origine(requete.url);
    if (origine.empty())
        return {};
    std::string url = requete.url;
    // Counts the redirects already followed: at 0, 1 or 2 another may go, at 3 it is refused, so
    // at most four requests are sent.
    for (int redirections = 0;; ++redirections) {
        std::string redirection;
        ReponseHttps reponse = UneRequete(requete, url, redirection);
        // An HTTP error such as 404 is still a Reponse; callers must look at statut.
        if (reponse.etat != EtatHttps::Reponse || redirection.empty())
            return reponse;
        // A form is never sent again, and never elsewhere.
        if (redirections == RedirectionsMax || Origine(redirection) != origine || !requete.formulaire.empty())
            return {EtatHttps::RedirectionRefusee, reponse.statut, {}};
        url = redirection;
    }
}

}  // namespace esd
