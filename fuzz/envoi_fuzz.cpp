// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the sending's own files, on any bytes: the journal and the
// questionnaire written in the program. The journal's people are each once;
// a questionnaire without faults gives a message whose body lines stay under
// 78 characters, whose header no text can add a line to, and whose body the
// MIME reader gives back whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "parsing/message_mime.h"
#include "workflow/journal_envoi.h"
#include "workflow/message_questionnaire.h"
#include "workflow/questionnaire_redige.h"

namespace {

void VerifieJournal(std::string_view octets)
{
    const workflow::EtatJournal etat = workflow::LisJournal(octets);
    std::set<std::string> vues;
    for (const workflow::EnvoiPersonne& personne : etat.personnes()) {
        std::string cle = personne.adresse;
        for (char& c : cle)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        if (!vues.insert(cle).second)
            std::abort();
    }
}

void VerifieMessage(std::string_view octets)
{
    const workflow::QuestionnaireRedige questionnaire = workflow::QuestionnaireDuTexte(octets);
    if (!workflow::DefautsDuQuestionnaire(questionnaire).empty())
        return;
    workflow::MessageAEcrire message;
    message.expediteur = {"jeanne@exemple.fr", questionnaire.salutation};
    message.destinataire = {"alice@exemple.fr", questionnaire.reference};
    message.objet = questionnaire.objet;
    message.messageId = "<un@exemple.fr>";
    const std::string ecrit = workflow::MessageDuQuestionnaire(questionnaire, message);
    const std::size_t finEntete = ecrit.find("\r\n\r\n");
    std::size_t debut = 0;
    while (debut < ecrit.size()) {
        const std::size_t fin = ecrit.find("\r\n", debut);
        // Body lines under 78 characters; header lines within the standard's 998.
        if (fin == std::string::npos || fin - debut >= (debut < finEntete ? 998u : 78u))
            std::abort();
        const std::string_view ligne = std::string_view(ecrit).substr(debut, fin - debut);
        if (ligne.find_first_of("\r\n") != std::string_view::npos)
            std::abort();
        // Each header line is one of ours or the continuation of one.
        if (debut < finEntete && !ligne.empty() && ligne[0] != ' ' && ligne.find(':') == std::string_view::npos)
            std::abort();
        debut = fin + 2;
    }
    const parsing::MessageMime lu = parsing::LisMessageMime(ecrit);
    if (lu.textes.size() != 1)
        std::abort();
    std::string attendu;
    for (const char c : workflow::CorpsDuQuestionnaire(questionnaire, message.destinataire.nom))
        attendu += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (lu.textes[0].octets != attendu)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    VerifieJournal(octets);
    VerifieMessage(octets);
    return 0;
}
