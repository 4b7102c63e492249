#include "workflow/boite_courrier.h"

#include "esd/casse.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "parsing/mbox.h"
#include "workflow/listing.h"

namespace workflow {

namespace {

constexpr std::size_t TailleEnTeteMbox = 1024;

// Thunderbird keeps an index beside each of its folders: no message there.
bool EstIndex(const std::string& nom)
{
    return nom.size() > 4 && esd::EgalSansCasse(std::string_view(nom).substr(nom.size() - 4), ".msf");
}

bool EstMaildir(const std::string& dossier)
{
    return esd::DossierExiste(esd::JoinsChemin(dossier, "cur")) && esd::DossierExiste(esd::JoinsChemin(dossier, "new"));
}

void AjouteFichier(std::vector<MessageStocke>& messages, const std::string& nom, const std::string& chemin)
{
    const auto debut = esd::LisPlage(chemin, 0, TailleEnTeteMbox);
    if (!debut || !parsing::EstMbox(*debut)) {
        messages.push_back({nom, chemin});
        return;
    }
    const esd::ProjectionFichier projection(chemin);
    std::size_t rang = 0;
    for (const auto& plage : parsing::MessagesDeMbox(projection.octets()))
        messages.push_back({nom, chemin, plage.debut, plage.longueur, ++rang});
}

void AjouteDossier(std::vector<MessageStocke>& messages, const std::string& dossier,
                   const std::string& prefixe, const std::string& locale)
{
    for (const auto& nom : ListeDossier(dossier, "*", locale))
        if (!EstIndex(nom))
            AjouteFichier(messages, prefixe + nom, esd::JoinsChemin(dossier, nom));
}

} // namespace

DossierCourrier MessagesDuDossier(const std::string& dossier, const std::string& locale)
{
    DossierCourrier courrier;
    if (!esd::DossierExiste(dossier)) {
        courrier.etat = EtatDossierCourrier::Absent;
        return courrier;
    }
    if (!esd::DossierLisible(dossier)) {
        courrier.etat = EtatDossierCourrier::Illisible;
        return courrier;
    }
    if (EstMaildir(dossier)) {
        for (const std::string sousDossier : {"cur", "new"})
            AjouteDossier(courrier.messages, esd::JoinsChemin(dossier, sousDossier),
                          sousDossier + esd::SeparateurChemin, locale);
    }
    AjouteDossier(courrier.messages, dossier, {}, locale);
    if (courrier.messages.empty())
        courrier.etat = EtatDossierCourrier::SansFichier;
    return courrier;
}

std::optional<std::string> LisMessageStocke(const MessageStocke& message)
{
    auto octets = esd::LisPlage(message.chemin, message.debut, message.longueur);
    if (octets && message.rang > 0)
        return parsing::DesechappeFrom(*octets);
    return octets;
}

} // namespace workflow
