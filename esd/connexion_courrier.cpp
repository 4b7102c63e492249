// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/connexion_courrier.h"

#include "esd/connexion_sasl.h"
#include "esd/secret.h"
#include "esd/etat_curl.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string_view>

namespace esd {

namespace {

CURL* Poignee(void* curl)
{
    return static_cast<CURL*>(curl);
}

// libcurl's progress callback: the user's answer to "go on?".
int ContinueSiDemande(void* continuer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* demande = static_cast<const std::function<bool()>*>(continuer);
    return demande && *demande && !(*demande)() ? 1 : 0;
}

// How long one wait on the socket lasts before the user is asked again.
constexpr std::chrono::milliseconds TrancheDAttente{100};

}  // namespace

namespace {

// The folder of the system's authorities, searched beside an added one.
constexpr const char* AutoritesSysteme = "/etc/ssl/certs";

// OpenSSL's words when the two sides share no version of TLS.
bool VersionRefusee(std::string_view erreur)
{
    return erreur.find("protocol version") != std::string_view::npos
        || erreur.find("unsupported protocol") != std::string_view::npos
        || erreur.find("no protocols available") != std::string_view::npos;
}

// How many of the server's last lines are kept.
constexpr std::size_t LignesGardees = 8;

// Keeps the server's lines only: what the program sends holds the password.
int NoteLigneServeur(CURL*, curl_infotype type, char* donnees, std::size_t taille, void* lignesServeur)
{
    if (type != CURLINFO_HEADER_IN || !lignesServeur)
        return 0;
    auto& lignes = *static_cast<std::vector<std::string>*>(lignesServeur);
    if (lignes.size() == LignesGardees)
        lignes.erase(lignes.begin());
    std::string& ligne = lignes.emplace_back(donnees, taille);
    while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r'))
        ligne.pop_back();
    return 0;
}

}  // namespace

void ExigeTlsVerifie(CURL* curl, const std::string& autorite)
{
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Whatever the system's settings allow, nothing older than TLS 1.2.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!autorite.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, autorite.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, AutoritesSysteme);
    }
}

void GardeLignesServeur(CURL* curl, std::vector<std::string>* lignes)
{
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, NoteLigneServeur);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, lignes);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, lignes ? 1L : 0L);
}

void ArreteSurDemande(CURL* curl, const std::function<bool()>* continuer)
{
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ContinueSiDemande);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, continuer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, continuer ? 0L : 1L);
}

std::string UrlDuServeur(std::string_view schema, const std::string& hote, unsigned port)
{
    const bool ipv6 = hote.find(':') != std::string::npos;
    return std::string(schema) + "://" + (ipv6 ? "[" + hote + "]" : hote) + ":" + std::to_string(port);
}

EtatConnexion EtatDeCurl(CURL* curl, CURLcode code, std::string_view erreur)
{
    switch (code) {
    case CURLE_OK:
        return EtatConnexion::Ouverte;
    case CURLE_COULDNT_RESOLVE_HOST:
        return EtatConnexion::HoteInconnu;
    case CURLE_COULDNT_CONNECT: {
        long systeme = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &systeme);
        return systeme == ECONNREFUSED ? EtatConnexion::Refusee : EtatConnexion::Injoignable;
    }
    case CURLE_PEER_FAILED_VERIFICATION: {
        // An untrusted chain stops the handshake with the authority check's
        // own code; libcurl checks the name after it, and a mismatch leaves the
        // code at 0 or at libcurl's "not checked yet", 1.
        long verification = 0;
        curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verification);
        return verification <= 1 ? EtatConnexion::CertificatAutreNom : EtatConnexion::CertificatNonReconnu;
    }
    case CURLE_SSL_CACERT_BADFILE:
        return EtatConnexion::AutoriteIllisible;
    case CURLE_USE_SSL_FAILED:
        return EtatConnexion::ChiffrementImpossible;
    case CURLE_LOGIN_DENIED:
        return EtatConnexion::IdentifiantsRefuses;
    case CURLE_OPERATION_TIMEDOUT:
        return EtatConnexion::Silence;
    case CURLE_ABORTED_BY_CALLBACK:
        return EtatConnexion::Interrompue;
    case CURLE_SSL_CONNECT_ERROR:
        return VersionRefusee(erreur) ? EtatConnexion::TlsTropAncien : EtatConnexion::Coupee;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        return EtatConnexion::Coupee;
    default:
        return EtatConnexion::Echec;
    }
}

ConnexionCourrier::ConnexionCourrier()
{
    static std::once_flag initialisation;
    // libcurl's copies of the password (its option, its login line) are wiped
    // as it frees them.
    std::call_once(initialisation, [] {
        curl_global_init_mem(
            CURL_GLOBAL_DEFAULT, AlloueEfface, LibereEfface, RealloueEfface, DupliqueEfface, AlloueZeroEfface);
    });
    curl_ = curl_easy_init();
}

ConnexionCourrier::~ConnexionCourrier()
{
    if (curl_)
        curl_easy_cleanup(Poignee(curl_));
}

EtatConnexion ConnexionCourrier::ouvre(const ParametresConnexion& parametres)
{
    CURL* curl = Poignee(curl_);
    if (!curl)
        return EtatConnexion::Echec;
    delai_ = parametres.delai;
    continuer_ = parametres.continuer;
    const std::string url
        = UrlDuServeur(parametres.tlsImplicite ? "imaps" : "imap", parametres.hote, parametres.port) + "/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "imap,imaps");
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    ExigeTlsVerifie(curl, parametres.autorite);
    curl_easy_setopt(curl, CURLOPT_USERNAME, parametres.utilisateur.c_str());
    ChoisitConnexionSasl(curl, parametres);
    const long delai = static_cast<long>(parametres.delai.count());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, delai);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, delai / 1000));
    GardeLignesServeur(curl, &lignesServeur_);
    ArreteSurDemande(curl, &continuer_);
    char erreur[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erreur);
    const EtatConnexion etat = EtatDeCurl(curl, curl_easy_perform(curl), erreur);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    OublieSecretSasl(curl);
    return etat;
}

EtatConnexion ConnexionCourrier::attends(bool lecture)
{
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(Poignee(curl_), CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD)
        return EtatConnexion::Coupee;
    pollfd attente{socket, static_cast<short>(lecture ? POLLIN : POLLOUT), 0};
    const auto silence = std::chrono::steady_clock::now() + delai_;
    // A command leaves whatever time its answer took.
    const auto echeance = lecture ? echeance_ : std::chrono::steady_clock::time_point::max();
    while (true) {
        const auto maintenant = std::chrono::steady_clock::now();
        if (maintenant >= echeance)
            return EtatConnexion::TropLente;
        if (maintenant >= silence)
            return EtatConnexion::Silence;
        const auto reste = std::chrono::ceil<std::chrono::milliseconds>(std::min(silence, echeance) - maintenant);
        const int pret = ::poll(&attente, 1, static_cast<int>(std::min(reste, TrancheDAttente).count()));
        if (pret > 0)
            return EtatConnexion::Ouverte;
        if (pret < 0 && errno != EINTR)
            return EtatConnexion::Coupee;
        if (const EtatConnexion etat = demandeSiContinuer(); etat != EtatConnexion::Ouverte)
            return etat;
    }
}

EtatConnexion ConnexionCourrier::demandeSiContinuer()
{
    const auto maintenant = std::chrono::steady_clock::now();
    if (!continuer_ || maintenant - derniereDemande_ < TrancheDAttente)
        return EtatConnexion::Ouverte;
    derniereDemande_ = maintenant;
    return continuer_() ? EtatConnexion::Ouverte : EtatConnexion::Interrompue;
}

EtatConnexion ConnexionCourrier::envoie(std::string_view octets)
{
    while (!octets.empty()) {
        std::size_t envoyes = 0;
        const CURLcode code = curl_easy_send(Poignee(curl_), octets.data(), octets.size(), &envoyes);
        if (code == CURLE_AGAIN) {
            if (const EtatConnexion etat = attends(false); etat != EtatConnexion::Ouverte)
                return etat;
            continue;
        }
        if (code != CURLE_OK)
            return EtatConnexion::Coupee;
        octets.remove_prefix(envoyes);
        if (const EtatConnexion etat = demandeSiContinuer(); etat != EtatConnexion::Ouverte)
            return etat;
    }
    return EtatConnexion::Ouverte;
}

EtatConnexion ConnexionCourrier::recois(std::string& octets)
{
    char bloc[1 << 16];
    while (true) {
        std::size_t recus = 0;
        const CURLcode code = curl_easy_recv(Poignee(curl_), bloc, sizeof bloc, &recus);
        if (code == CURLE_AGAIN) {
            if (const EtatConnexion etat = attends(true); etat != EtatConnexion::Ouverte)
                return etat;
            continue;
        }
        if (code != CURLE_OK || recus == 0)
            return EtatConnexion::Coupee;
        octets.append(bloc, recus);
        // A server that never pauses is stopped as one that keeps silent.
        if (std::chrono::steady_clock::now() >= echeance_)
            return EtatConnexion::TropLente;
        return demandeSiContinuer();
    }
}

}  // namespace esd
