// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of a list of people asked, on any bytes: pasted text, CSV,
// vCard, a sent message, and the search for the questionnaire among the
// messages of an mbox. Every address they give must be one the address
// finder gives back whole, and the reminder link must hold no raw byte that
// would change what it says; the messages found have recipients and come
// newest first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fichier_fuzz.h"
#include "parsing/message_mime.h"
#include "workflow/dossier_courrier.h"
#include "workflow/interroges.h"
#include "workflow/questionnaires_envoyes.h"
#include "workflow/rappel.h"

namespace {

void Verifie(const workflow::ListeInterroges& liste)
{
    for (const std::string& adresse : liste.adresses) {
        const auto relues = workflow::AdressesDuTexte(adresse);
        if (relues.size() != 1 || relues.front() != adresse)
            std::abort();
    }
    const std::string lien = workflow::LienRappel(liste.adresses, liste.objet);
    for (const char c : lien.substr(7)) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet <= 32 || octet >= 127 || c == '#' || c == '"' || c == '<' || c == '>')
            std::abort();
    }
}

void VerifieRecherche(std::string_view octets)
{
    const fuzz::FichierFuzz mbox("From jeanne@exemple.fr Mon Jan  1 00:00:00 2024\n" + std::string(octets));
    const workflow::DossierCourrier source(mbox.chemin());
    const auto recherche = workflow::QuestionnairesEnvoyes(source, "Toulouse 02");
    if (recherche.lus != source.messages().size())
        std::abort();
    for (std::size_t i = 0; i < recherche.trouves.size(); ++i) {
        const workflow::QuestionnaireEnvoye& envoye = recherche.trouves[i];
        if (envoye.message >= source.messages().size() || envoye.interroges.adresses.empty())
            std::abort();
        Verifie(envoye.interroges);
        if (i == 0)
            continue;
        const auto& avant = recherche.trouves[i - 1].date;
        if (envoye.date && (!avant || avant->secondes < envoye.date->secondes))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    Verifie(workflow::InterrogesDuTexte(octets));
    Verifie(workflow::InterrogesDuCsv(octets));
    Verifie(workflow::InterrogesDuVCard(octets));
    Verifie(workflow::InterrogesDuMessage(octets));
    (void)parsing::LisDateMessage(std::string(octets));
    VerifieRecherche(octets);
    return 0;
}
