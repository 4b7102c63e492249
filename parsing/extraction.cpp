// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/extraction.h"

#include <optional>
#include <string_view>
#include <vector>

#include "esd/casse.h"
#include "esd/lecteur.h"
#include "esd/nettoyage.h"
#include "parsing/citation.h"

namespace parsing {

namespace {

void RemplacePremier(std::string& texte, std::size_t position, std::size_t longueur, std::string_view par)
{
    if (position != std::string::npos)
        texte.replace(position, longueur, par);
}

// Reads up to the sender line and returns it left-trimmed; nothing when the
// text ends first.
std::optional<std::string> LigneExpediteur(esd::LecteurLignes& lecteur)
{
    std::string ligne;
    while (lecteur.lis(ligne)) {
        const std::string_view normalisee = esd::OteBlancsDebut(ligne);
        if (esd::CommenceSansCasse(normalisee, "FROM:"))
            return std::string(normalisee);
    }
    return std::nullopt;
}

// The remaining lines, left-trimmed.
std::vector<std::string> LignesRestantes(esd::LecteurLignes& lecteur)
{
    std::vector<std::string> lignes;
    std::string ligne;
    while (lecteur.lis(ligne))
        lignes.emplace_back(esd::OteBlancsDebut(ligne));
    return lignes;
}

// A line break typed inside a field stands for a blank: one is put between
// two lines unless the first already ends with one. An empty line adds nothing.
void AjouteLigne(std::string& corps, std::string_view ligne)
{
    if (ligne.empty())
        return;
    if (!corps.empty() && static_cast<unsigned char>(corps.back()) > 32)
        corps.push_back(' ');
    corps.append(ligne);
}

void ChercheChamps(const std::string& corps, TQuestionnaire& questionnaire)
{
    constexpr std::string_view Debut = "-|";
    constexpr std::string_view Fin = "|-";
    std::size_t position = 0;
    // Fields beyond the record's last entry are left out.
    while (questionnaire.NbreChamps < MaxChamps) {
        const auto debut = corps.find(Debut, position);
        if (debut == std::string::npos)
            return;
        const auto contenu = debut + Debut.size();
        const auto fin = corps.find(Fin, contenu);
        if (fin == std::string::npos)
            return;
        ++questionnaire.NbreChamps;
        questionnaire.Champ[questionnaire.NbreChamps]
            = esd::OteBlancs(std::string_view(corps).substr(contenu, fin - contenu));
        position = fin + Fin.size();
    }
}

// The respondent's own lines hold the answers when they hold a field; a
// questionnaire that comes back quoted below them adds nothing. When they
// hold none, the answers were typed inside the quote, and come from it.
// There, the respondent's lines between two quoted lines are part of the
// quoted text: Thunderbird and Roundcube end the quote where Enter was
// pressed and quote the rest of the line again below.
void ChercheChampsDuRepondant(const std::vector<std::string>& lignes, TQuestionnaire& questionnaire)
{
    const std::vector<std::string_view> vues(lignes.begin(), lignes.end());
    std::string propre;
    std::string cite;
    std::vector<std::string_view> entreCitations;
    bool apresUneCitation = false;
    bool dansLeMessageCite = false;
    for (std::size_t i = 0; i < vues.size(); ++i) {
        const Citation citation = dansLeMessageCite ? Citation::Message : CitationOuverte(vues, i);
        dansLeMessageCite = citation == Citation::Message;
        const bool marquee = EstLigneCitee(vues[i]);
        if (citation == Citation::Aucune && !marquee) {
            AjouteLigne(propre, vues[i]);
            if (apresUneCitation)
                entreCitations.push_back(vues[i]);
            continue;
        }
        if (marquee)
            for (const std::string_view ligne : entreCitations)
                AjouteLigne(cite, ligne);
        entreCitations.clear();
        apresUneCitation = marquee;
        AjouteLigne(cite, SansMarquesDeCitation(vues[i]));
    }
    ChercheChamps(propre, questionnaire);
    if (questionnaire.NbreChamps == 0)
        ChercheChamps(cite, questionnaire);
}

TQuestionnaire Extrais(esd::LecteurLignes& lecteur)
{
    TQuestionnaire questionnaire;
    const auto ligneExpediteur = LigneExpediteur(lecteur);
    const auto lignes = ligneExpediteur ? LignesRestantes(lecteur) : std::vector<std::string>();
    lecteur.ferme();
    if (ligneExpediteur) {
        questionnaire.NbreChamps = 0;
        questionnaire.Champ[0] = ExpediteurDeLaLigne(*ligneExpediteur);
        ChercheChampsDuRepondant(lignes, questionnaire);
    }
    return questionnaire;
}

}  // namespace

std::string ExpediteurDeLaLigne(const std::string& ligne)
{
    // "From:" and the blank that normally follows it.
    std::string expediteur = ligne.size() > 6 ? ligne.substr(6) : std::string();
    // A display name sent as a UTF-8 encoded word keeps its text between
    // apostrophes; the question marks of the word go with the cleaning.
    constexpr std::string_view DebutMotCode = "=?utf-8?Q?";
    RemplacePremier(expediteur, esd::TrouveSansCasse(expediteur, DebutMotCode), DebutMotCode.size(), "'");
    constexpr std::string_view FinMotCode = "?= <";
    RemplacePremier(expediteur, expediteur.find(FinMotCode), FinMotCode.size(), "' <");
    return std::string(esd::OteBlancs(esd::OteCaractIllegaux(expediteur)));
}

TQuestionnaire ExtraisLesChampsTxt(const std::string& NomFichier)
{
    esd::LecteurLignes lecteur;
    // A file that cannot be opened reads as no lines.
    lecteur.ouvre(NomFichier);
    return Extrais(lecteur);
}

TQuestionnaire ExtraisLesChampsTexte(std::string_view texte)
{
    esd::LecteurLignes lecteur;
    lecteur.ouvreMemoire(texte);
    return Extrais(lecteur);
}

}  // namespace parsing
