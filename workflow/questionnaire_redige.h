// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questionnaire as the organiser writes it in the program: its texts and
// questions, the body the program writes from them for each person, and its
// file in the reference folder, so that the sending and the reminders know
// its questions without being handed the message sent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esd/fichier.h"

namespace workflow {

// Not an answer file (its name does not end in ".txt").
inline constexpr std::string_view FichierQuestionnaire = "Questionnaire.redige";

struct QuestionRedigee {
    std::string libelle;
    // How to answer, such as "écrire le nombre de personnes"; may be empty.
    std::string indication;
    // The answers offered, shown to the respondent; may be empty.
    std::vector<std::string> choix;
};

struct QuestionnaireRedige {
    std::string reference;
    std::string objet;
    // Followed by the person's name when it is known, and a comma.
    std::string salutation = "Bonjour";
    std::string introduction;
    std::vector<QuestionRedigee> questions;
    std::string conclusion;
};

// What stops the questionnaire from being sent, one French sentence each;
// empty when nothing does.
std::vector<std::string> DefautsDuQuestionnaire(const QuestionnaireRedige& questionnaire);

// The body as the person reads it, lines joined by "\n": the greeting, the
// introduction, the reference field first, every question with its empty
// field, the closing text. `avant`, when not empty, comes above the
// greeting's following text (a reminder's words).
std::string CorpsDuQuestionnaire(
    const QuestionnaireRedige& questionnaire, std::string_view nom, std::string_view avant = {});

// The body in quoted-printable, lines ended by CR LF, each under 78
// characters, no soft line break splitting a marker or an escape.
std::string EnQuotedPrintable(std::string_view texte);

esd::ResultatEcriture EnregistreQuestionnaire(const std::string& dossier, const QuestionnaireRedige& questionnaire);
// Nothing when the folder holds none or it cannot be read.
std::optional<QuestionnaireRedige> QuestionnaireEnregistre(const std::string& dossier);
// The same from the file's bytes; lines of no known kind are passed over.
QuestionnaireRedige QuestionnaireDuTexte(std::string_view texte);

}  // namespace workflow
