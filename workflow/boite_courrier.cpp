// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/boite_courrier.h"

#include "esd/casse.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "parsing/mbox.h"
#include "workflow/listing.h"

namespace workflow {

// Lists the messages of a mail folder, then reads them one at a time. MessagesDuDossier records
// only names and paths, so its entries stand for whole files. MessagesDeMbox takes such an entry
// and turns it into one entry per message, each a byte range of the same file. LisMessageStocke
// reads both kinds and tells them apart by the rank, 0 for a whole file.
bool EstIndex(const std::string& nom)
{
    // The size test keeps the subtraction from wrapping below zero; a file named just ".msf" is
    // therefore not an index, while "Inbox.MSF" is.
    return nom.size() > 4 && esd::EgalSansCasse(std::string_view(nom).substr(nom.size() - 4), ".msf");
}

bool EstMaildir(const std::string& dossier)
{
    return esd::DossierExiste(esd::JoinsChemin(dossier, "cur")) && esd::DossierExiste(esd::JoinsChemin(dossier, "new"));
}

namespace {

void AjouteDossier(std::vector<MessageStocke>& messages, const std::string& dossier, const std::string& prefixe,
    const std::string& locale)
{
    for (const auto& nom : ListeDossier(dossier, "*", locale))
        if (!EstIndex(nom))
            messages.push_back({prefixe + nom, esd::JoinsChemin(dossier, nom)});
}

}  // namespace

DossierCourrier MessagesDuDossier(const std::string& dossier, const std::string& locale)
{
    DossierCourrier courrier;
    // A Thunderbird folder is one mbox file: picked alone, it is a mail
    // folder of that one file.
    if (esd::EstFichierOrdinaire(dossier)) {
        // Without a separator rfind gives npos, and npos + 1 wraps to 0: the whole path is then
        // the name.
        courrier.messages.push_back({dossier.substr(dossier.rfind(esd::SeparateurChemin) + 1), dossier});
        return courrier;
    }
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
            AjouteDossier(
                courrier.messages, esd::JoinsChemin(dossier, sousDossier), sousDossier + esd::SeparateurChemin, locale);
    }
    // Files lying beside cur and new in a Maildir are listed too, after those of the two folders.
    AjouteDossier(courrier.messages, dossier, {}, locale);
    if (courrier.messages.empty())
        courrier.etat = EtatDossierCourrier::SansFichier;
    return courrier;
}

std::vector<MessageStocke> MessagesDeMbox(const MessageStocke& fichier)
{
    std::vector<MessageStocke> messages;
    const esd::ProjectionFichier projection(fichier.chemin);
    std::size_t rang = 0;
    // Only offsets are kept, so the entries outlive the projection.
    for (const auto& plage : parsing::MessagesDeMbox(projection.octets()))
        messages.push_back({fichier.nom, fichier.chemin, plage.debut, plage.longueur, ++rang});
    return messages;
}

std::optional<std::string> LisMessageStocke(const MessageStocke& message)
{
    auto octets = esd::LisPlage(message.chemin, message.debut, message.longueur);
    if (octets && message.rang > 0)
        return parsing::DesechappeFrom(*octets);
    return octets;
}

}  // namespace workflow
