// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/journal_envoi.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "esd/casse.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "parsing/extraction.h"
#include "workflow/interroges.h"

namespace workflow {

namespace {

// Writes and reads back the tab-separated lines that record a sending, and answers questions on a
// folder from all its journals. LisJournal creates people from "prevu" lines and applies later
// lines to them in order, so a person's "prevu" must come before her other events. These words
// stand in the order of EtatEnvoi: LisJournal turns a position into a state and LigneEtat a state
// into a word, so the two must change together. ChaqueEnvoi feeds both the count of messages and
// the table of Message-IDs, with which InterrogesParReponse ties answers to the people asked.
constexpr std::string_view Noms[] = {"prevu", "debut", "fin", "envoye", "refuse", "ajourne"};

std::vector<std::string_view> Champs(std::string_view ligne)
{
    std::vector<std::string_view> champs;
    std::size_t debut = 0;
    while (true) {
        const std::size_t tab = ligne.find('\t', debut);
        // Empty fields are kept so that the later ones hold their positions: a "prevu" line
        // without a name still ends in a tab and gives four fields, the last one empty.
        champs.push_back(ligne.substr(debut, tab == std::string_view::npos ? std::string_view::npos : tab - debut));
        if (tab == std::string_view::npos)
            return champs;
        debut = tab + 1;
    }
}

// A value on one line of its own field.
std::string SurUneLigne(std::string_view texte)
{
    std::string propre(texte);
    // A tab would shift the fields after it, and a line break would cut the event in two; a
    // server's words may hold either.
    std::replace_if(
        propre.begin(), propre.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return propre;
}

template <typename Entier> Entier Nombre(std::string_view texte)
{
    Entier valeur{};
    // Text without a leading number, or one too large for the type, leaves the value at 0;
    // characters after the digits are ignored.
    std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return valeur;
}

// The number of a reminder's journal, 0 for any other file.
std::size_t NumeroDeRappel(std::string_view nom)
{
    // The beginning is taken from JournalRappel itself, up to its 0, so the two agree on it; the
    // ending is repeated below and has to be kept in step.
    const std::string modele = JournalRappel(0);
    const std::string_view debut = std::string_view(modele).substr(0, modele.find('0'));
    constexpr std::string_view Fin = ".journal";
    if (!nom.starts_with(debut) || !nom.ends_with(Fin) || nom.size() <= debut.size() + Fin.size())
        return 0;
    const std::string_view chiffres = nom.substr(debut.size(), nom.size() - debut.size() - Fin.size());
    std::size_t numero = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), numero);
    // The digits must fill the whole gap: "12" gives 12, while "1b" gives 0. As 0 means no
    // reminder, reminders are numbered from 1.
    return erreur == std::errc() && fin == chiffres.data() + chiffres.size() ? numero : 0;
}

}  // namespace

std::string JournalRappel(std::size_t numero)
{
    return "Envoi du rappel " + std::to_string(numero) + ".journal";
}

EnvoiPersonne* EtatJournal::ajoute(EnvoiPersonne personne)
{
    // The size before the addition is the new person's index. An address already planned keeps its
    // first entry.
    if (!places_.emplace(CleDAdresse(personne.adresse), personnes_.size()).second)
        return nullptr;
    // The pointer holds only until the next ajoute, which may move the vector; places_ keeps
    // indexes for that reason.
    return &personnes_.emplace_back(std::move(personne));
}

EnvoiPersonne* EtatJournal::trouve(std::string_view adresse)
{
    const auto place = places_.find(CleDAdresse(adresse));
    return place == places_.end() ? nullptr : &personnes_[place->second];
}

const EnvoiPersonne* EtatJournal::trouve(std::string_view adresse) const
{
    // The other trouve changes nothing, so casting const away here modifies no object.
    return const_cast<EtatJournal*>(this)->trouve(adresse);
}

std::size_t EtatJournal::restants() const
{
    return static_cast<std::size_t>(
        std::count_if(personnes_.begin(), personnes_.end(), [](const EnvoiPersonne& p) { return p.reste(); }));
}

EtatJournal LisJournal(std::string_view contenu)
{
    EtatJournal etat;
    while (!contenu.empty()) {
        const std::size_t fin = std::min(contenu.find('\n'), contenu.size());
        const auto champs = Champs(contenu.substr(0, fin));
        contenu.remove_prefix(std::min(fin + 1, contenu.size()));
        if (champs.size() < 3)
            continue;
        const auto genre = std::find(std::begin(Noms), std::end(Noms), champs[0]);
        if (genre == std::end(Noms))
            continue;
        if (genre == std::begin(Noms)) {
            // The line has the Message-ID before the name, the structure the name before the
            // Message-ID, hence the crossed fields.
            etat.ajoute({std::string(champs[1]), champs.size() > 3 ? std::string(champs[3]) : std::string(),
                std::string(champs[2]), EtatEnvoi::Prevu, 0, {}, 0});
            continue;
        }
        EnvoiPersonne* trouvee = etat.trouve(champs[1]);
        if (!trouvee)
            continue;
        EnvoiPersonne& personne = *trouvee;
        const auto nouvel = static_cast<EtatEnvoi>(genre - std::begin(Noms));
        // Once taken, a message stays so; perhaps taken, only the server's
        // own answer to it tells more.
        const bool reponseDuServeur
            = nouvel == EtatEnvoi::Envoye || nouvel == EtatEnvoi::Refuse || nouvel == EtatEnvoi::Ajourne;
        // After "debut" and "fin" the state is Incertain, and another "debut" is ignored, so the
        // message does not become due again; a "refuse" or "ajourne" still changes it. After
        // "envoye" nothing does.
        if (personne.etat == EtatEnvoi::Envoye || (personne.etat == EtatEnvoi::Incertain && !reponseDuServeur))
            continue;
        personne.etat = nouvel;
        if (nouvel == EtatEnvoi::Incertain || nouvel == EtatEnvoi::Envoye)
            personne.quand = Nombre<std::time_t>(champs[2]);
        // Only refusals carry these two fields. A later success leaves them as they were, so they
        // tell of the last refusal, not of the present state.
        if (champs.size() > 4) {
            personne.code = Nombre<int>(champs[3]);
            personne.raison = std::string(champs[4]);
        }
    }
    return etat;
}

std::string LignePrevu(const EnvoiPersonne& personne)
{
    // The line comes without its line break, which the caller has to add, as for LigneEtat.
    return "prevu\t" + SurUneLigne(personne.adresse) + "\t" + SurUneLigne(personne.messageId) + "\t"
        + SurUneLigne(personne.nom);
}

std::string LigneEtat(std::string_view adresse, EtatEnvoi etat, std::time_t quand, int code, std::string_view raison)
{
    // Prevu does not belong here: LisJournal would read the time as a Message-ID. LignePrevu
    // writes that event.
    std::string ligne = std::string(Noms[static_cast<std::size_t>(etat)]) + "\t" + SurUneLigne(adresse) + "\t"
        + std::to_string(quand);
    if (etat == EtatEnvoi::Refuse || etat == EtatEnvoi::Ajourne)
        ligne += "\t" + std::to_string(code) + "\t" + SurUneLigne(raison);
    return ligne;
}

std::vector<std::string> JournauxDuDossier(const std::string& dossier)
{
    std::vector<std::pair<std::size_t, std::string>> rappels;
    bool questionnaire = false;
    for (const std::string& nom : esd::FichiersDuDossier(dossier)) {
        if (nom == JournalQuestionnaire)
            questionnaire = true;
        else if (const std::size_t numero = NumeroDeRappel(nom); numero > 0)
            rappels.emplace_back(numero, nom);
    }
    // Sorted by number, so reminder 10 follows reminder 2, which an order by name would reverse.
    std::sort(rappels.begin(), rappels.end());
    std::vector<std::string> journaux;
    if (questionnaire)
        journaux.push_back(esd::JoinsChemin(dossier, std::string(JournalQuestionnaire)));
    for (const auto& [numero, nom] : rappels)
        journaux.push_back(esd::JoinsChemin(dossier, nom));
    return journaux;
}

namespace {

// Each message sent, or perhaps sent, from the folder, by every journal.
void ChaqueEnvoi(const std::string& dossier, const std::function<void(const EnvoiPersonne&)>& vu)
{
    for (const std::string& chemin : JournauxDuDossier(dossier)) {
        const auto contenu = esd::LisFichier(chemin);
        if (!contenu)
            continue;
        const EtatJournal etat = LisJournal(*contenu);
        for (const EnvoiPersonne& personne : etat.personnes()) {
            // One person may come up once for each journal, so these are messages, not people. The
            // reference lasts only for the call, as the state read is local to this loop.
            if (personne.etat == EtatEnvoi::Envoye || personne.etat == EtatEnvoi::Incertain)
                vu(personne);
        }
    }
}

}  // namespace

std::unordered_map<std::string, std::string> DestinatairesDesMessages(const std::string& dossier)
{
    std::unordered_map<std::string, std::string> destinataires;
    ChaqueEnvoi(
        dossier, [&](const EnvoiPersonne& personne) { destinataires.emplace(personne.messageId, personne.adresse); });
    return destinataires;
}

std::unordered_map<std::string, std::string> InterrogesParReponse(const std::string& dossier)
{
    std::unordered_map<std::string, std::string> interroges;
    const auto destinataires = DestinatairesDesMessages(dossier);
    // With no message sent, no answer can match, and the folder's files are not read.
    if (destinataires.empty())
        return interroges;
    for (const std::string& nom : esd::FichiersDuDossier(dossier)) {
        if (!nom.ends_with(".txt"))
            continue;
        const auto texte = esd::LisFichier(esd::JoinsChemin(dossier, nom));
        if (!texte)
            continue;
        // The header ends at the first empty line; its lines were left-trimmed,
        // so a folded References runs on over lines of their own.
        const std::string_view entete = std::string_view(*texte).substr(0, texte->find("\r\n\r\n"));
        // Tries each bracketed text of the header, whichever field it is in. A sender's address is
        // simply not found among the Message-IDs, and the first match ends the search.
        for (std::size_t debut = entete.find('<'); debut != std::string_view::npos;
             debut = entete.find('<', debut + 1)) {
            const std::size_t fin = entete.find('>', debut);
            if (fin == std::string_view::npos)
                break;
            // The key keeps its angle brackets, so the journal has to hold the Message-ID with
            // them.
            const auto trouve = destinataires.find(std::string(entete.substr(debut, fin - debut + 1)));
            if (trouve == destinataires.end())
                continue;
            const std::string expediteur = AdresseDeLExpediteur(parsing::ExtraisReponse(*texte).expediteur());
            // If one sender has several matching answers, the first file read decides whom she
            // answers for.
            if (!expediteur.empty())
                interroges.emplace(CleDAdresse(expediteur), trouve->second);
            break;
        }
    }
    return interroges;
}

std::size_t EnvoyesDepuis(const std::string& dossier, std::time_t depuis)
{
    std::size_t nombre = 0;
    // Counts from depuis itself onward. A person sent both the questionnaire and a reminder counts
    // twice.
    ChaqueEnvoi(dossier, [&](const EnvoiPersonne& personne) { nombre += personne.quand >= depuis ? 1 : 0; });
    return nombre;
}

}  // namespace workflow
