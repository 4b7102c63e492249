// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sending the questionnaire, or a reminder, one message to each person, by
// the account's submission server, with its journal in the reference
// folder: a run cut anywhere (a crash, a kill, a lost connection, the user's
// stop) is taken up by the next one, which sends only to those left.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workflow/compte_imap.h"
#include "workflow/interroges.h"
#include "workflow/journal_envoi.h"
#include "workflow/message_questionnaire.h"
#include "workflow/progression.h"
#include "workflow/questionnaire_redige.h"
#include "workflow/regles_envoi.h"

namespace workflow {

struct CompteEnvoi {
    CompteImap compte;
    std::string motDePasse;
    // An OAuth2 access token, sent in place of the password when not empty.
    std::string jeton;
    Correspondant expediteur;
    ReglesEnvoi regles;
    std::string autorite;
    std::chrono::milliseconds delai{30000};
    // The account's folder of sent messages, where a copy of each message
    // goes by IMAP (unless the provider files it itself); empty: no copy.
    std::string dossierEnvoyes;
};

enum class GenreEnvoi { Questionnaire, Rappel };

// What a run is about to do, before anything is sent: shown to the user,
// who confirms the number of people.
struct PlanEnvoi {
    GenreEnvoi genre = GenreEnvoi::Questionnaire;
    std::string dossier;
    QuestionnaireRedige questionnaire;
    // The journal this run writes into (a reminder not finished is taken up).
    std::string journal;
    // The people this run sends to.
    std::vector<Correspondant> aEnvoyer;
    // The people skipped, with why (not an address): nothing goes to them.
    std::vector<std::string> ecartes;
    // Those done by an earlier run, those maybe done (never sent again).
    std::size_t dejaEnvoyes = 0;
    std::vector<std::string> incertains;
    // For a reminder: the text above the questionnaire.
    std::string texteRappel;
    // Why nothing can be planned (no questionnaire, no list…); empty else.
    std::string impossible;
};

// `liste`: the people asked (for a reminder, the whole list: those who
// answered are left out).
PlanEnvoi PlanifieQuestionnaire(const std::string& dossier, const ListeInterroges& liste);
PlanEnvoi PlanifieRappel(const std::string& dossier, const ListeInterroges& liste, const std::string& texteRappel);

// The subject and the message the first person of the plan will receive.
std::string ObjetDuPlan(const PlanEnvoi& plan);
std::string ApercuDuPlan(const PlanEnvoi& plan, const CompteEnvoi& compte);

// Whether `adresse` can be sent to: ASCII, one "@", no blank, no bracket, a
// domain with a dot.
bool EstAdresseEnvoyable(std::string_view adresse);

struct BilanEnvoi {
    std::size_t envoyes = 0;
    std::size_t total = 0;
    // Per person: refused for good, with the server's words.
    std::vector<std::string> refus;
    // Sent perhaps (the connection was cut right at the end of a message).
    std::vector<std::string> incertains;
    // Left for a later run (refused for now, the connection lost, stopped).
    std::size_t restants = 0;
    // Why the run stopped before its end (the day's limit, a login refused,
    // the user's stop…); empty when it went to its end.
    std::string arret;
    // A copy in the Sent folder could not be saved.
    std::vector<std::string> copies;
};

struct SuiviEnvoi {
    // Told after each message: sent or not, how many are done of how many.
    Progression progression;
    // Asked while the server is awaited and between messages.
    std::function<bool()> continuer;
    // Waits between two messages; by default, sleeps in short slices while
    // continuer() says so.
    std::function<void(std::chrono::milliseconds)> attente;
};

BilanEnvoi Envoie(const PlanEnvoi& plan, const CompteEnvoi& compte, const SuiviEnvoi& suivi = {});

// The test message, to the sender herself: recorded in no journal.
BilanEnvoi EnvoieEssai(const PlanEnvoi& plan, const CompteEnvoi& compte);

}  // namespace workflow
