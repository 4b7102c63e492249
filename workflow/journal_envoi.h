// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a sending did, person by person, read from its journal in the
// reference folder. The journal is written before and after each message:
// "debut" before the first byte goes, "fin" right before the end of the
// message goes, "envoye" once the server took it. A message whose "fin" is
// written but not its "envoye" may have been taken: it is never sent again
// on its own (never twice to one person), and it is named to the user.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace workflow {

// The questionnaire's journal, then the reminders' ("… rappel 1.journal", …).
inline constexpr std::string_view JournalQuestionnaire = "Envoi du questionnaire.journal";
std::string JournalRappel(std::size_t numero);

enum class EtatEnvoi {
    Prevu,  // nothing sent yet
    Commence,  // cut before the end of the message: the server kept nothing
    Incertain,  // cut after it: the server may have taken it
    Envoye,
    Refuse,  // for good (5xx)
    Ajourne,  // for now (4xx or a cut connection): to try again
};

struct EnvoiPersonne {
    std::string adresse;
    std::string nom;
    std::string messageId;
    EtatEnvoi etat = EtatEnvoi::Prevu;
    // The server's reply code and words of the last refusal.
    int code = 0;
    std::string raison;
    // When the server took the message, or the end of it went.
    std::time_t quand = 0;

    bool reste() const { return etat == EtatEnvoi::Prevu || etat == EtatEnvoi::Commence || etat == EtatEnvoi::Ajourne; }
};

class EtatJournal {
public:
    const std::vector<EnvoiPersonne>& personnes() const { return personnes_; }
    // A person not planned yet; nothing when her address is.
    EnvoiPersonne* ajoute(EnvoiPersonne personne);
    EnvoiPersonne* trouve(std::string_view adresse);
    const EnvoiPersonne* trouve(std::string_view adresse) const;
    std::size_t restants() const;

private:
    std::vector<EnvoiPersonne> personnes_;  // in the order planned
    // Their places, by address as it is compared.
    std::unordered_map<std::string, std::size_t> places_;
};

// The journal's lines read; unknown or damaged lines are passed over.
EtatJournal LisJournal(std::string_view contenu);

// The lines that record an event, as LisJournal reads them back.
std::string LignePrevu(const EnvoiPersonne& personne);
std::string LigneEtat(
    std::string_view adresse, EtatEnvoi etat, std::time_t quand, int code = 0, std::string_view raison = {});

// The journals of a reference folder, the questionnaire's first, then the
// reminders' in their order (as files, not read yet).
std::vector<std::string> JournauxDuDossier(const std::string& dossier);
// Every Message-ID sent from that folder, and whom it was sent to.
std::unordered_map<std::string, std::string> DestinatairesDesMessages(const std::string& dossier);
// The answers of the folder that reply to a message sent from it (their
// header names its Message-ID), whoever they come from: the sender's address
// in lower case, and the address the message was sent to.
std::unordered_map<std::string, std::string> InterrogesParReponse(const std::string& dossier);

// The messages sent (or perhaps sent) from the folder since `depuis`.
std::size_t EnvoyesDepuis(const std::string& dossier, std::time_t depuis);

}  // namespace workflow
