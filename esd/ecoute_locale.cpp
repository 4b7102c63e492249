// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/ecoute_locale.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace esd {

namespace {

// Holds a loopback TCP socket on which one browser request is awaited, then answered with a small
// HTML page. The calls go in order: ouvre binds and listens, attends accepts connections until one
// asks for the root path, reponds answers on that same connection. The two descriptors carry the
// state between these calls, with -1 meaning closed. Waiting goes through AttendsLisible, so the
// deadline and the caller's wish to stop hold both while no one connects and while a client is
// slow to send.
constexpr std::size_t TailleMaxRequete = 16 << 10;
// Longest single poll, so a stop request is noticed within about 100 ms: a 250 ms wait polls for
// 100, 100 and then at most 50.
constexpr std::chrono::milliseconds Tranche{100};

using Horloge = std::chrono::steady_clock;

// Waits for the descriptor to be readable; false at the limit or when asked.
EtatEcoute AttendsLisible(int descripteur, Horloge::time_point limite, const std::function<bool()>& continuer)
{
    pollfd attente{descripteur, POLLIN, 0};
    while (true) {
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now());
        // The cast drops fractions, so less than a millisecond left already counts as the limit
        // and poll is never called with a zero or negative timeout.
        if (reste.count() <= 0)
            return EtatEcoute::Delai;
        const int pret = ::poll(&attente, 1, static_cast<int>(std::min(reste, Tranche).count()));
        if (pret > 0)
            return EtatEcoute::Recue;
        if (pret < 0 && errno != EINTR)
            return EtatEcoute::Echec;
        // Reached after an empty slice or a signal; an empty function means that nothing but the
        // limit ends the wait.
        if (continuer && !continuer())
            return EtatEcoute::Interrompue;
    }
}

void EnvoieTout(int descripteur, const std::string& octets)
{
    std::size_t envoyes = 0;
    while (envoyes < octets.size()) {
        // A browser that has gone away gives an error here instead of a SIGPIPE, which would end
        // the process by default. A short send resumes after the bytes already taken.
        const ssize_t n = ::send(descripteur, octets.data() + envoyes, octets.size() - envoyes, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        envoyes += static_cast<std::size_t>(n);
    }
}

std::string EchappeHtml(const std::string& texte)
{
    // One pass over the source characters, so the ampersands added here are not escaped again.
    std::string echappe;
    for (const char c : texte) {
        switch (c) {
        case '<':
            echappe += "&lt;";
            break;
        case '>':
            echappe += "&gt;";
            break;
        case '&':
            echappe += "&amp;";
            break;
        case '"':
            echappe += "&quot;";
            break;
        default:
            echappe += c;
        }
    }
    return echappe;
}

void Ferme(int& descripteur)
{
    if (descripteur >= 0)
        ::close(descripteur);
    // Resetting the caller's variable makes a second call harmless; otherwise it could close an
    // unrelated descriptor that got the same number.
    descripteur = -1;
}

}  // namespace

EcouteLocale::~EcouteLocale()
{
    Ferme(client_);
    Ferme(ecoute_);
}

bool EcouteLocale::ouvre(unsigned port)
{
    ecoute_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ecoute_ < 0)
        return false;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t taille = sizeof adresse;
    // A fixed port is bound again at once after an earlier sign-in, whose
    // connections may linger; no two listeners share it all the same.
    const int oui = 1;
    ::setsockopt(ecoute_, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    if (::bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(ecoute_, 4) != 0
        || ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
        Ferme(ecoute_);
        return false;
    }
    // getsockname has rewritten the address, so a request for port 0 yields the port really given.
    port_ = ntohs(adresse.sin_port);
    return true;
}

RequeteLocale EcouteLocale::attends(std::chrono::milliseconds delai, const std::function<bool()>& continuer)
{
    // Fixed once: rejected connections use up the same delay instead of starting it anew.
    const auto limite = Horloge::now() + delai;
    while (ecoute_ >= 0) {
        // Drops the connection of an earlier turn or call, including one just refused with 400 or
        // 404.
        Ferme(client_);
        if (const EtatEcoute etat = AttendsLisible(ecoute_, limite, continuer); etat != EtatEcoute::Recue)
            return {etat, {}};
        client_ = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client_ < 0)
            continue;
        // The request line and headers, bounded; a client that sends them
        // slowly has until the same limit.
        std::string recu;
        // The size is tested before a read, so the text can pass the bound by one block: 16383
        // bytes plus 4096 make 20479 at most.
        while (recu.find("\r\n\r\n") == std::string::npos && recu.size() < TailleMaxRequete) {
            if (const EtatEcoute etat = AttendsLisible(client_, limite, continuer); etat != EtatEcoute::Recue)
                return {etat, {}};
            char bloc[4096];
            const ssize_t n = ::recv(client_, bloc, sizeof bloc, 0);
            if (n <= 0)
                break;
            recu.append(bloc, static_cast<std::size_t>(n));
        }
        const auto finLigne = recu.find("\r\n");
        const std::string ligne = recu.substr(0, finLigne);
        // The search starts after "GET ": in "GET /?code=1 HTTP/1.1" the space is at 12, and the 8
        // characters from 4 give "/?code=1". On a line shorter than that it finds nothing.
        const auto espace = ligne.find(' ', 4);
        if (finLigne == std::string::npos || !ligne.starts_with("GET /") || espace == std::string::npos) {
            EnvoieTout(client_, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            continue;
        }
        std::string cible = ligne.substr(4, espace - 4);
        if (cible != "/" && !cible.starts_with("/?")) {
            EnvoieTout(client_, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            continue;
        }
        return {EtatEcoute::Recue, std::move(cible)};
    }
    return {EtatEcoute::Echec, {}};
}

void EcouteLocale::reponds(const std::string& titre, const std::string& texte)
{
    if (client_ < 0)
        return;
    const std::string page = "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>"
        + EchappeHtml(titre) + "</title></head><body><h1>" + EchappeHtml(titre) + "</h1><p>" + EchappeHtml(texte)
        + "</p></body></html>";
    // The length counts the bytes of the escaped UTF-8 page, not its characters.
    EnvoieTout(client_,
        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: "
            + std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
    Ferme(client_);
}

}  // namespace esd
