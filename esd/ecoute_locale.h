// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port on 127.0.0.1 that waits for the browser to come back from a sign-in
// page (RFC 8252, loopback redirect): one HTTP GET, read up to a bounded
// size, answered with a short page. Nothing but 127.0.0.1 is ever listened on.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace esd {

enum class EtatEcoute {
    Recue,
    Delai,
    Interrompue,
    Echec,
};

struct RequeteLocale {
    EtatEcoute etat = EtatEcoute::Echec;
    // The request's target: path and query, as sent.
    std::string cible;
};

class EcouteLocale {
public:
    EcouteLocale() = default;
    EcouteLocale(const EcouteLocale&) = delete;
    EcouteLocale& operator=(const EcouteLocale&) = delete;
    ~EcouteLocale();

    // 0: a port the system chooses. False when it cannot be had.
    bool ouvre(unsigned port = 0);
    unsigned port() const { return port_; }

    // Waits for a GET whose path is "/" (a browser also asks for its icon,
    // answered 404), up to the delay or until `continuer` says false. The
    // connection stays open for reponds().
    RequeteLocale attends(std::chrono::milliseconds delai, const std::function<bool()>& continuer);
    // Answers the request received with an HTML page, then closes.
    void reponds(const std::string& titre, const std::string& texte);

private:
    int ecoute_ = -1;
    int client_ = -1;
    unsigned port_ = 0;
};

}  // namespace esd
