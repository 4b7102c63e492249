// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questionnaire message as it was sent, found among the messages of a
// mail folder (the folder of sent messages, most often), so that the people
// asked are taken from its recipients without hunting for the message.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/message_mime.h"
#include "workflow/compte_imap.h"
#include "workflow/interroges.h"
#include "workflow/progression.h"
#include "workflow/source_courrier.h"

namespace workflow {

struct QuestionnaireEnvoye {
    // Its place in the source's messages().
    std::size_t message = 0;
    std::optional<parsing::DateMessage> date;
    std::string objet;
    // Its To, Cc and Bcc, and its subject.
    ListeInterroges interroges;
};

struct RechercheQuestionnaires {
    // Newest first; those without a date last, the latest in the folder first.
    std::vector<QuestionnaireEnvoye> trouves;
    std::size_t lus = 0;
    // The messages of the folder.
    std::size_t total = 0;

    bool interrompue() const { return lus < total; }
};

// The messages of `source` that look like the questionnaire of `reference`
// as sent: fields, the first of them the reference or a subject holding it,
// and at least one recipient. Replies and the reminders this program writes
// are not the questionnaire, so they are left out.
// `organisateur`: the addresses of the mail account the source comes from,
// never people asked, as the sender of each message is not.
RechercheQuestionnaires QuestionnairesEnvoyes(const SourceCourrier& source, std::string_view reference,
    const Progression& progression = {}, const std::vector<std::string>& organisateur = {});

// The addresses of the account's owner: its user name, when it is one.
std::vector<std::string> AdressesDuCompte(const CompteImap& compte);

// Whether a mail folder's name (its last level) is one that mail programs
// and servers give to the sent messages: "Sent", "Envoyés", "Éléments
// envoyés", "[Gmail]/Messages envoyés", …
bool EstDossierDesEnvoyes(std::string_view nom);

}  // namespace workflow
