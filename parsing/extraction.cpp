#include "parsing/extraction.h"

#include <optional>
#include <string_view>

#include "esd/casse.h"
#include "esd/lecteur.h"
#include "esd/nettoyage.h"
#include "parsing/decodage.h"

namespace parsing {

namespace {

// The line as the scan sees it; `tampon` holds it when it had to be rewritten.
using Normalisation = std::string_view (*)(const std::string& ligne, std::string& tampon);

std::string_view NormaliseTexte(const std::string& ligne, std::string&) { return esd::OteBlancsDebut(ligne); }

std::string_view NormaliseMessage(const std::string& ligne, std::string& tampon)
{
    tampon.clear();
    AjouteQPToUTF8(ligne, tampon);
    return esd::OteBlancsDebut(tampon);
}

void RemplacePremier(std::string& texte, std::size_t position, std::size_t longueur,
                     std::string_view par)
{
    if (position != std::string::npos)
        texte.replace(position, longueur, par);
}

// The sender as a file name, from the normalised sender line.
std::string Expediteur(const std::string& ligne)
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

// Reads up to the sender line and returns it normalised; nothing when the
// file ends first.
std::optional<std::string> LigneExpediteur(Normalisation normalise)
{
    std::string ligne;
    std::string tampon;
    while (esd::LisStr(ligne)) {
        const std::string_view normalisee = normalise(ligne, tampon);
        if (esd::CommenceSansCasse(normalisee, "FROM:"))
            return std::string(normalisee);
    }
    return std::nullopt;
}

// The remaining lines, normalised and run together.
std::string Corps(Normalisation normalise)
{
    std::string corps;
    std::string ligne;
    std::string tampon;
    while (esd::LisStr(ligne))
        corps += normalise(ligne, tampon);
    return corps;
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
        questionnaire.Champ[questionnaire.NbreChamps] = esd::OteBlancs(std::string_view(corps).substr(contenu, fin - contenu));
        position = fin + Fin.size();
    }
}

// From the process-wide reader, opened by the caller.
TQuestionnaire ExtraisDuLecteur(Normalisation normalise)
{
    TQuestionnaire questionnaire;
    const auto ligneExpediteur = LigneExpediteur(normalise);
    const std::string corps = ligneExpediteur ? Corps(normalise) : std::string();
    esd::FermeLect();
    if (ligneExpediteur) {
        questionnaire.NbreChamps = 0;
        questionnaire.Champ[0] = Expediteur(*ligneExpediteur);
        ChercheChamps(corps, questionnaire);
    }
    return questionnaire;
}

TQuestionnaire ExtraisLesChamps(const std::string& nomFichier, esd::FinsDeLigne fins,
                                Normalisation normalise)
{
    // A file that cannot be opened reads as no lines.
    esd::OuvreLect(nomFichier, fins);
    return ExtraisDuLecteur(normalise);
}

} // namespace

TQuestionnaire ExtraisLesChampsTxt(const std::string& NomFichier)
{
    return ExtraisLesChamps(NomFichier, esd::FinsDeLigne::Texte, NormaliseTexte);
}

TQuestionnaire ExtraisLesChampsEml(const std::string& NomFichier)
{
    return ExtraisLesChamps(NomFichier, esd::FinsDeLigne::Message, NormaliseMessage);
}

TQuestionnaire ExtraisLesChampsTexte(std::string_view texte)
{
    esd::OuvreLectMemoire(texte);
    return ExtraisDuLecteur(NormaliseTexte);
}

} // namespace parsing
