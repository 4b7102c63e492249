// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message one person receives: her address alone in To, her name in the
// greeting, a Message-ID of its own by which her reply is known.

#include <ctime>
#include <string>
#include <string_view>

#include "workflow/questionnaire_redige.h"

namespace workflow {

struct Correspondant {
    std::string adresse;
    std::string nom;  // may be empty
};

// "<random@domain>", the domain the sender's.
std::string NouveauMessageId(std::string_view adresseExpediteur);

// A header value in RFC 2047 encoded words when it is not plain ASCII; the
// header's name and colon take `dejaPris` characters of the first line.
std::string MotsCodes(std::string_view texte, std::size_t dejaPris);

struct MessageAEcrire {
    Correspondant expediteur;
    Correspondant destinataire;
    std::string objet;
    std::string messageId;
    // The message this one follows (a reminder: the questionnaire she
    // received); empty when none.
    std::string suiteDe;
    // Above the questionnaire, a reminder's words.
    std::string avant;
    std::time_t date = 0;
};

// Header and body, lines ended by CR LF: plain text in UTF-8,
// quoted-printable.
std::string MessageDuQuestionnaire(const QuestionnaireRedige& questionnaire, const MessageAEcrire& message);

}  // namespace workflow
