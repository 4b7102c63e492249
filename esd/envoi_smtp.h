// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Messages handed to a submission server by libcurl's SMTP, one recipient
// each: TLS from the first byte or STARTTLS that must succeed, the
// certificate checked against the system's authorities (and one added) and
// the host name, then AUTH with the password, or with a bearer token where
// the account signs in by OAuth2. The connection stays open from one message
// to the next and is opened again when the server closed it.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "esd/connexion_courrier.h"

namespace esd {

struct ParametresSmtp {
    std::string hote;
    unsigned port = 465;
    // TLS from the first byte (submissions, 465); else STARTTLS (587).
    bool tlsImplicite = true;
    std::string utilisateur;
    std::string motDePasse;
    // An OAuth2 access token: when not empty, it is sent in place of the
    // password (XOAUTH2 or OAUTHBEARER, as the server offers).
    std::string jeton;
    std::string autorite;
    std::chrono::milliseconds delai{30000};
    std::function<bool()> continuer;
};

struct ResultatSmtp {
    // Ouverte when the server answered (accepting or refusing); else why
    // the exchange did not go to its end.
    EtatConnexion etat = EtatConnexion::Echec;
    // The server's last reply code, 0 when none came.
    int code = 0;
    // The server's last lines, its reason for a refusal among them; never a
    // line the program sent.
    std::vector<std::string> lignesServeur;
    // Whether the end of the message went out: past it, the server may have
    // taken the message even though no reply came.
    bool finEnvoyee = false;

    bool accepte() const { return etat == EtatConnexion::Ouverte && code / 100 == 2; }
};

class EnvoiSmtp {
public:
    explicit EnvoiSmtp(ParametresSmtp parametres);
    EnvoiSmtp(const EnvoiSmtp&) = delete;
    EnvoiSmtp& operator=(const EnvoiSmtp&) = delete;
    ~EnvoiSmtp();

    // `message`: its header and body, lines ended by CR LF. `avantLaFin` runs
    // right before the end of the message goes out; false from it gives the
    // message up there, and the server keeps nothing of it.
    ResultatSmtp envoie(std::string_view de, std::string_view a, std::string_view message,
        const std::function<bool()>& avantLaFin = {});

private:
    void* curl_ = nullptr;
    ParametresSmtp parametres_;
};

}  // namespace esd
