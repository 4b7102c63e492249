// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/envoi_smtp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "esd/etat_curl.h"

namespace esd {

namespace {

// Sends mail through one libcurl easy handle, made in the constructor and reused by successive
// calls to envoie, which lets libcurl keep the connection. A call sets the options, then
// curl_easy_perform pulls the message through DonneMorceau while a Transfert on the stack gathers
// the progress and the server's lines. Options that point to data of the call are cleared before
// it returns, since the handle outlives them. The handle is shared state, so calls on one object
// must not overlap.
CURL* Poignee(void* curl)
{
    return static_cast<CURL*>(curl);
}

struct Transfert {
    // A view that shrinks as bytes are handed over: the caller's message must stay alive until the
    // transfer ends.
    std::string_view reste;
    const std::function<bool()>* avantLaFin = nullptr;
    bool finEnvoyee = false;
    std::vector<std::string> lignes;
    const std::function<bool()>* continuer = nullptr;
};

std::size_t DonneMorceau(char* tampon, std::size_t taille, std::size_t nombre, void* donnees)
{
    auto& transfert = *static_cast<Transfert*>(donnees);
    // With 40000 bytes left and room for 16384, the calls give 16384, 16384 and 7232, and
    // avantLaFin runs before the third. An empty message has it run on the first call.
    const std::size_t n = std::min(taille * nombre, transfert.reste.size());
    // Told before the last bytes are handed over: libcurl may send them and
    // the end of the message without asking for more.
    if (n == transfert.reste.size() && !transfert.finEnvoyee) {
        if (*transfert.avantLaFin && !(*transfert.avantLaFin)())
            return CURL_READFUNC_ABORT;
        // Set when the last bytes go to libcurl, so a connection cut just after still counts as
        // possibly delivered. It also keeps avantLaFin from running again when libcurl asks once
        // more and gets 0, the end of the data.
        transfert.finEnvoyee = true;
    }
    std::memcpy(tampon, transfert.reste.data(), n);
    transfert.reste.remove_prefix(n);
    return n;
}

std::string Chevrons(std::string_view adresse)
{
    return "<" + std::string(adresse) + ">";
}

}  // namespace

EnvoiSmtp::EnvoiSmtp(ParametresSmtp parametres) : parametres_(std::move(parametres))
{
    static std::once_flag initialisation;
    // The global set-up is done once per process, however many objects are created and from
    // whichever threads.
    std::call_once(initialisation, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
}

EnvoiSmtp::~EnvoiSmtp()
{
    if (curl_)
        curl_easy_cleanup(Poignee(curl_));
}

ResultatSmtp EnvoiSmtp::envoie(
    std::string_view de, std::string_view a, std::string_view message, const std::function<bool()>& avantLaFin)
{
    ResultatSmtp resultat;
    CURL* curl = Poignee(curl_);
    if (!curl)
        return resultat;
    Transfert transfert{message, &avantLaFin, false, {}, &parametres_.continuer};
    const std::string url
        = UrlDuServeur(parametres_.tlsImplicite ? "smtps" : "smtp", parametres_.hote, parametres_.port);
    const std::string expediteur = Chevrons(de);
    const std::string destinataire = Chevrons(a);
    // libcurl copies string options but not this list, which must live until the transfer is over.
    curl_slist* destinataires = curl_slist_append(nullptr, destinataire.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    ExigeTlsVerifie(curl, parametres_.autorite);
    curl_easy_setopt(curl, CURLOPT_USERNAME, parametres_.utilisateur.c_str());
    // The parameters don't change after construction, so a handle takes the same branch on every
    // call and never holds both credentials.
    if (parametres_.jeton.empty())
        curl_easy_setopt(curl, CURLOPT_PASSWORD, parametres_.motDePasse.c_str());
    else
        curl_easy_setopt(curl, CURLOPT_XOAUTH2_BEARER, parametres_.jeton.c_str());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=*");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, expediteur.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinataires);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, DonneMorceau);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfert);
    const long delai = static_cast<long>(parametres_.delai.count());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, delai);
    // This option counts whole seconds: 30000 ms gives 30, while 500 ms would give 0 and is raised
    // to 1.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, delai / 1000));
    GardeLignesServeur(curl, &transfert.lignes);
    ArreteSurDemande(curl, transfert.continuer);
    const CURLcode code = curl_easy_perform(curl);
    long reponse = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reponse);
    // The list is detached before it is freed below, so the handle keeps no pointer to it.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    GardeLignesServeur(curl, nullptr);
    ArreteSurDemande(curl, nullptr);
    curl_slist_free_all(destinataires);
    resultat.code = static_cast<int>(reponse);
    resultat.lignesServeur = std::move(transfert.lignes);
    resultat.finEnvoyee = transfert.finEnvoyee;
    // A refusal by the server is an answer: the connection itself went well.
    const bool refus = (code == CURLE_SEND_ERROR || code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_RECV_ERROR)
        && reponse >= 400 && reponse < 600;
    // A recipient refused with 550 makes libcurl report a send error, yet the state is Ouverte and
    // accepte() is false because of the code. Without a 4xx or 5xx reply, the same error goes to
    // EtatDeCurl.
    resultat.etat = code == CURLE_OK || refus ? EtatConnexion::Ouverte : EtatDeCurl(curl, code);
    return resultat;
}

}  // namespace esd
