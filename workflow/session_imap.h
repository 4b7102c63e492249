// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of IMAP (RFC 3501) this program needs, spoken by hand over the
// connection libcurl opened and logged in: LIST, EXAMINE (read-only),
// UID FETCH of sizes and of BODY.PEEK[] (which marks nothing read) in batches,
// APPEND, LOGOUT. libcurl's own IMAP requests would mark each message read and ask
// for one message per round trip. The server's answers are untrusted input.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "esd/connexion_courrier.h"
#include "parsing/reponse_imap.h"
#include "workflow/limites_imap.h"

namespace workflow {

enum class ErreurImap {
    Aucune,
    Connexion,  // see the connection's state
    DossierAbsent,
    BoiteIndisponible,  // over quota, locked, in use
    ReponseMalformee,
    // More than the answer to the command can hold: the server is stopped.
    ReponseDemesuree,
    Refus,  // any other NO or BAD
};

struct DossierImap {
    // As the user reads it: UTF-8, sub-folders joined by "/".
    std::string nom;
    // As the server spells it in commands.
    std::string nomServeur;
};

struct EtatDossierImap {
    std::uint32_t uidValidity = 0;
    // UID and size of each message from the one asked for on.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> messages;
};

class SessionImap {
public:
    esd::EtatConnexion ouvre(const esd::ParametresConnexion& parametres);

    ErreurImap erreur() const { return erreur_; }
    esd::EtatConnexion etatConnexion() const { return etat_; }
    // The server's words with a refusal, for the user.
    const std::string& raison() const { return raison_; }

    // Selectable folders, in the server's order.
    std::vector<DossierImap> dossiers();
    // The server's name of a folder named by the user; empty on failure.
    std::string nomServeur(const std::string& dossier);
    // Opens the folder read-only and lists UIDs from `depuis` on, in one
    // round trip.
    bool examine(const std::string& nomServeur, std::uint32_t depuis, EtatDossierImap& etat);
    // Asks for the messages of these UIDs; several demands may be in flight.
    // Returns the demand's tag, empty on failure.
    std::string demande(const std::vector<std::uint32_t>& uids);
    // Reads up to the end of the answer to a demand, demands being answered
    // in the order they were made, giving `recu` each message demanded as it
    // arrives, whichever demand it answers. `recu` returns false to stop
    // there: the connection is then left, Interrompue.
    bool recoit(
        const std::string& etiquette, const std::function<bool(std::uint32_t uid, const std::string& octets)>& recu);
    // Adds a message to a folder, marked read (APPEND).
    bool ajoute(const std::string& nomServeur, const std::string& octets);
    void termine();

private:
    std::string envoie(const std::string& commande);
    // Reads responses up to the tagged one, giving each untagged one to `vue`,
    // which may stop the wait by failing the session; with `jusquALaSuite`,
    // up to the server's go-ahead for a literal. The answer may hold
    // `limite` bytes, and must be whole by its deadline.
    bool attends(const std::string& etiquette, std::uint64_t limite,
        const std::function<void(parsing::ReponseImap&)>& vue, bool jusquALaSuite = false);
    bool echoue(ErreurImap erreur);
    std::string listeDossiers(const std::string& motif, std::vector<DossierImap>* dossiers);

    esd::ConnexionCourrier connexion_;
    parsing::LecteurReponsesImap lecteur_{TailleMaxMessageImap + (1 << 20)};
    std::string recu_;
    unsigned numero_ = 0;
    ErreurImap erreur_ = ErreurImap::Aucune;
    esd::EtatConnexion etat_ = esd::EtatConnexion::Ouverte;
    std::string raison_;
    // The response code of the refusal, if it gave one.
    std::string codeRefus_;
    std::chrono::milliseconds delai_{30000};
    // The sizes the folder examined last announced.
    std::unordered_map<std::uint32_t, std::uint64_t> tailles_;
    // UIDs demanded and not received yet, with the bytes their answers may
    // hold, all together.
    std::unordered_map<std::uint32_t, std::uint64_t> attendus_;
    std::uint64_t octetsAttendus_ = 0;
};

}  // namespace workflow
