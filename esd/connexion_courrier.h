// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection to a mail server, opened by libcurl: TCP, TLS (implicit, or
// STARTTLS that must succeed), the certificate checked against the system's
// authorities and the host name, and the SASL login. Past that point the
// caller speaks the protocol itself over envoie() and recois().

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace esd {

enum class EtatConnexion {
    Ouverte,
    HoteInconnu,
    Injoignable,
    Refusee,
    CertificatNonReconnu,
    CertificatAutreNom,
    // The authority added beside the system's cannot be read as one.
    AutoriteIllisible,
    // The server cannot, or will not, switch to TLS: nothing is sent in clear.
    ChiffrementImpossible,
    // The server offers no TLS version from 1.2 on.
    TlsTropAncien,
    IdentifiantsRefuses,
    Silence,
    // A whole response took longer than its deadline (see fixeEcheance()).
    TropLente,
    // The user stopped the wait.
    Interrompue,
    Coupee,
    Echec,
};

struct ParametresConnexion {
    std::string hote;
    unsigned port = 993;
    // TLS from the first byte (imaps); else STARTTLS on a plain connection.
    bool tlsImplicite = true;
    std::string utilisateur;
    std::string motDePasse;
    // One more certificate authority trusted beside the system's, or none.
    std::string autorite;
    std::chrono::milliseconds delai{30000};
    // Asked while waiting for the server, a few times a second: false stops
    // the wait. Empty: the wait goes on up to the delay.
    std::function<bool()> continuer;
    // An OAuth2 access token, signing in in place of the password; and the
    // SASL mechanism for it, XOAUTH2 or OAUTHBEARER, or empty for either.
    std::string jetonOAuth2;
    std::string mecanismeOAuth2;
};

class ConnexionCourrier {
public:
    ConnexionCourrier();
    ConnexionCourrier(const ConnexionCourrier&) = delete;
    ConnexionCourrier& operator=(const ConnexionCourrier&) = delete;
    ~ConnexionCourrier();

    EtatConnexion ouvre(const ParametresConnexion& parametres);
    // The server's last lines of the login, where its reason for a refusal
    // is; never a line the program sent.
    const std::vector<std::string>& lignesServeur() const { return lignesServeur_; }

    EtatConnexion envoie(std::string_view octets);
    // Appends what the server sent, waiting for it at most the delay, and no
    // later than the deadline.
    EtatConnexion recois(std::string& octets);
    // The time by which the response being read must be whole; past it,
    // recois() says TropLente.
    void fixeEcheance(std::chrono::steady_clock::time_point echeance) { echeance_ = echeance; }

private:
    // Ouverte once the socket is ready, else why not.
    EtatConnexion attends(bool lecture);
    // Asks the user whether to go on, a few times a second however fast the
    // server talks: Interrompue once the answer is no.
    EtatConnexion demandeSiContinuer();

    void* curl_ = nullptr;
    std::vector<std::string> lignesServeur_;
    std::chrono::milliseconds delai_{30000};
    std::function<bool()> continuer_;
    std::chrono::steady_clock::time_point echeance_ = std::chrono::steady_clock::time_point::max();
    std::chrono::steady_clock::time_point derniereDemande_;
};

}  // namespace esd
