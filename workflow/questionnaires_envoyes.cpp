// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/questionnaires_envoyes.h"

#include <algorithm>
#include <array>

#include "esd/casse.h"
#include "esd/nettoyage.h"
#include "parsing/extraction.h"
#include "parsing/texte_reponse.h"
#include "workflow/messages_resultats.h"

namespace workflow {

namespace {

// What a subject begins with when its message answers another one, in the
// languages of French organisers' mail programs, and the reminders this
// program writes ("Rappel : …"): none of them is the questionnaire.
constexpr std::array<std::string_view, 6> PrefixesDeSuite{"Re",
    "R\xc3\xa9"
    "f",
    "AW", "SV", "Antw", messages::MotDuRappel};

bool EstUneSuite(std::string_view objet)
{
    objet = esd::OteBlancsUnicode(objet);
    for (const std::string_view prefixe : PrefixesDeSuite) {
        if (!esd::CommenceSansCasse(objet, prefixe))
            continue;
        const std::string_view reste = esd::OteBlancsUnicode(objet.substr(prefixe.size()));
        if (reste.starts_with(":"))
            return true;
    }
    return false;
}

// The reference as the answers write it, or as its tally folder is named.
bool EstLaReference(std::string_view champ, std::string_view reference)
{
    champ = esd::OteBlancsUnicode(champ);
    return !champ.empty()
        && (esd::EgalSansCasse(champ, reference)
            || esd::EgalSansCasse(esd::OteCaractIllegaux(std::string(champ)), reference));
}

std::optional<QuestionnaireEnvoye> Examine(
    std::string_view octets, std::string_view reference, const std::vector<std::string>& organisateur)
{
    const parsing::MessageMime message = parsing::LisMessageMime(octets);
    if (!message.estMessage || message.enTeteDemesure)
        return std::nullopt;
    QuestionnaireEnvoye envoye;
    for (const parsing::EnTeteMessage& entete : message.entetes) {
        if (esd::EgalSansCasse(entete.nom, "In-Reply-To"))
            return std::nullopt;
        if (esd::EgalSansCasse(entete.nom, "Date") && !envoye.date)
            envoye.date = parsing::LisDateMessage(entete.valeur);
    }
    envoye.interroges = InterrogesDeLEnTete(message, organisateur);
    envoye.objet = envoye.interroges.objet;
    if (envoye.interroges.adresses.empty() || EstUneSuite(envoye.objet))
        return std::nullopt;
    // A questionnaire holds fields: the results mailed to a committee under
    // the reference's name hold none. Sent under a subject of its own, it is
    // known by its first field.
    const parsing::Extracteur champs = parsing::ExtraisReponse(parsing::TexteDeReponse(message, octets.size()).texte);
    if (champs.nombreDeChamps() > 0
        && (EstLaReference(champs.champ(1), reference)
            || esd::TrouveSansCasse(envoye.objet, reference) != std::string_view::npos))
        return envoye;
    return std::nullopt;
}

std::optional<QuestionnaireEnvoye> ExamineSur(const SourceCourrier& source, std::size_t i, std::string_view reference,
    const std::vector<std::string>& organisateur)
{
    try {
        const auto octets = source.lis(i);
        if (!octets)
            return std::nullopt;
        auto envoye = Examine(*octets, reference, organisateur);
        if (envoye)
            envoye->message = i;
        return envoye;
    } catch (...) {
        return std::nullopt;  // out of memory on one message: the others are still looked at
    }
}

bool PlusRecent(const QuestionnaireEnvoye& a, const QuestionnaireEnvoye& b)
{
    if (a.date.has_value() != b.date.has_value())
        return a.date.has_value();
    if (a.date && a.date->secondes != b.date->secondes)
        return a.date->secondes > b.date->secondes;
    return a.message > b.message;
}

}  // namespace

RechercheQuestionnaires QuestionnairesEnvoyes(const SourceCourrier& source, std::string_view reference,
    const Progression& progression, const std::vector<std::string>& organisateur)
{
    RechercheQuestionnaires recherche;
    reference = esd::OteBlancsUnicode(reference);
    if (reference.empty() || source.etat().genre != EtatSource::Genre::Lue)
        return recherche;
    recherche.total = source.messages().size();
    ParcoursEnOrdre<std::optional<QuestionnaireEnvoye>>(
        source, [&](std::size_t i) { return ExamineSur(source, i, reference, organisateur); },
        [&](std::size_t, std::optional<QuestionnaireEnvoye>&& envoye) {
            if (envoye)
                recherche.trouves.push_back(std::move(*envoye));
            ++recherche.lus;
            return !progression || progression(recherche.lus, recherche.total);
        });
    std::sort(recherche.trouves.begin(), recherche.trouves.end(), PlusRecent);
    return recherche;
}

std::vector<std::string> AdressesDuCompte(const CompteImap& compte)
{
    return AdressesDuTexte(compte.utilisateur);
}

bool EstDossierDesEnvoyes(std::string_view nom)
{
    constexpr std::array Noms{"Sent", "Sent Items", "Sent Mail", "Sent Messages", "sent-mail", "Envoy\xc3\xa9s",
        "Envoyes", "Messages envoy\xc3\xa9s", "\xc3\x89l\xc3\xa9ments envoy\xc3\xa9s",
        "\xc3\xa9l\xc3\xa9ments envoy\xc3\xa9s", "Elements envoyes"};
    const std::size_t barre = nom.rfind('/');
    const std::string_view dernier
        = esd::OteBlancsUnicode(barre == std::string_view::npos ? nom : nom.substr(barre + 1));
    return std::any_of(
        Noms.begin(), Noms.end(), [&](std::string_view connu) { return esd::EgalSansCasse(dernier, connu); });
}

}  // namespace workflow
