// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/questionnaire_redige.h"

#include <algorithm>

#include "esd/chemins.h"
#include "esd/nettoyage.h"
#include "esd/windows1252.h"
#include "workflow/messages_envoi.h"

namespace workflow {

namespace {

// Checks a written questionnaire, lays it out as the text of a message, encodes that text for
// sending, and keeps the questionnaire in a file of its own. CorpsDuQuestionnaire wraps the texts
// into lines ended by "\n", which EnQuotedPrintable then turns into short encoded lines ended by
// CRLF. The two field markers bind these steps: they are refused in the user's texts, and the
// encoder avoids cutting them. Saving and reading back mirror each other through Echappe and
// Desechappe. No state is kept between calls, and the layout does not check for defects, so the
// caller asks DefautsDuQuestionnaire first.
constexpr std::string_view DebutChamp = "-|";
constexpr std::string_view FinChamp = "|-";
// Free text is wrapped at this many characters before it is encoded.
constexpr std::size_t LargeurTexte = 72;
// Quoted-printable lines, the "=" of a soft line break included.
constexpr std::size_t LargeurCodee = 76;
// The empty field each question offers.
constexpr std::string_view ChampVide = "-|                              |-";

bool HorsDesMarqueurs(std::string_view texte)
{
    // Only the two-character pairs count: a lone "|" or "-" is allowed, as in "oui | non". A whole
    // marker in a text would look like the edge of an answer field.
    return texte.find(DebutChamp) == std::string_view::npos && texte.find(FinChamp) == std::string_view::npos;
}

std::size_t Caracteres(std::string_view texte)
{
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "été" is five
    // bytes but three characters.
    for (const char c : texte)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// One paragraph cut at blanks into lines of at most LargeurTexte characters
// (a longer word stands alone on its line).
void AjouteParagraphe(std::string& corps, std::string_view paragraphe)
{
    std::string ligne;
    std::size_t debut = 0;
    while (debut <= paragraphe.size()) {
        const std::size_t fin = std::min(paragraphe.find(' ', debut), paragraphe.size());
        const std::string_view mot = paragraphe.substr(debut, fin - debut);
        debut = fin + 1;
        // Blanks in a row give empty words, so they shrink to a single one.
        if (mot.empty())
            continue;
        // The 1 is the blank between the two: a line of 66 takes a word of 5 to reach 72, while a
        // word of 6 starts the next line. Without the test for an empty line, an overlong word
        // would be preceded by a blank line.
        if (!ligne.empty() && Caracteres(ligne) + 1 + Caracteres(mot) > LargeurTexte) {
            corps += ligne + "\n";
            ligne.clear();
        }
        ligne += (ligne.empty() ? "" : " ") + std::string(mot);
    }
    // Written even when empty, which is how an empty paragraph becomes a blank line.
    corps += ligne + "\n";
}

// A text of several paragraphs, each line of it a paragraph.
void AjouteTexte(std::string& corps, std::string_view texte)
{
    std::size_t debut = 0;
    // The "<=" lets a final "\n" count as one more empty paragraph: "a\n" gives "a" and then a
    // blank line.
    while (debut <= texte.size()) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        std::string_view ligne = texte.substr(debut, fin - debut);
        if (ligne.ends_with('\r'))
            ligne.remove_suffix(1);
        AjouteParagraphe(corps, ligne);
        debut = fin + 1;
    }
}

bool LitteralQp(unsigned char octet)
{
    // Blank and tab are left out because whether they may stand as they are depends on their place
    // in the line, which Atomes knows.
    return octet >= 33 && octet <= 126 && octet != '=';
}

// The pieces of an encoded line that a soft line break may not split.
std::vector<std::string> Atomes(std::string_view ligne)
{
    std::vector<std::string> atomes;
    constexpr char Hexa[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        const auto octet = static_cast<unsigned char>(ligne[i]);
        // A blank or tab at the end of a line is written "=20" or "=09", since mail transport may
        // strip trailing blanks.
        const bool dernier = i + 1 == ligne.size();
        std::string atome;
        if (LitteralQp(octet) || ((octet == ' ' || octet == '\t') && !dernier))
            atome = std::string(1, ligne[i]);
        else
            atome = {'=', Hexa[octet >> 4], Hexa[octet & 15]};
        // A marker's two characters stay on one line.
        const bool marqueur = !atomes.empty() && atomes.back().size() == 1 && atome.size() == 1
            && ((atomes.back() == "-" && atome == "|") || (atomes.back() == "|" && atome == "-"));
        // An encoded byte such as "=C3" is one piece of three characters. The two bytes of "é" are
        // two pieces, and a break between them is harmless because decoding joins the lines again.
        if (marqueur)
            atomes.back() += atome;
        else
            atomes.push_back(std::move(atome));
    }
    return atomes;
}

std::string Echappe(std::string_view texte)
{
    // Each value must fit on one line of the file, so line ends become a backslash and "n", and
    // the backslash is doubled to stay distinct. Carriage returns are dropped: "\r\n" comes back
    // as "\n". Tabs need no escape, as the reader cuts at the first one only.
    std::string echappe;
    for (const char c : texte) {
        if (c == '\\')
            echappe += "\\\\";
        else if (c == '\n')
            echappe += "\\n";
        else if (c != '\r')
            echappe += c;
    }
    return echappe;
}

std::string Desechappe(std::string_view texte)
{
    std::string clair;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // Pairs are consumed from left to right, so a doubled backslash followed by "n" gives a
        // backslash and an "n", not a line end. A single backslash at the very end is kept.
        if (texte[i] == '\\' && i + 1 < texte.size()) {
            clair += texte[i + 1] == 'n' ? '\n' : texte[i + 1];
            ++i;
        } else {
            clair += texte[i];
        }
    }
    return clair;
}

}  // namespace

std::vector<std::string> DefautsDuQuestionnaire(const QuestionnaireRedige& questionnaire)
{
    std::vector<std::string> defauts;
    const std::string reference(esd::OteBlancsUnicode(questionnaire.reference));
    // At most one defect is reported for the reference. The last test encodes its line as it will
    // be sent and looks for a soft break before the closing marker; with no break, find gives
    // npos, which is smaller than nothing, and the reference passes.
    if (reference.empty())
        defauts.emplace_back(messages::SansReference);
    else if (reference != esd::OteCaractIllegaux(reference))
        defauts.emplace_back(messages::ReferenceNonNommable);
    else if (const std::string ligne = EnQuotedPrintable(messages::LigneReference(reference));
             ligne.find("=\r\n") < ligne.find(FinChamp))
        // A soft line break inside the field would stay in the reference as
        // the collection reads a message undecoded.
        defauts.emplace_back(messages::ReferenceTropLongue);
    if (esd::OteBlancsUnicode(questionnaire.objet).empty())
        defauts.emplace_back(messages::SansObjet);
    if (questionnaire.questions.empty())
        defauts.emplace_back(messages::SansQuestion);
    for (std::size_t i = 0; i < questionnaire.questions.size(); ++i) {
        // The number given is the one the question bears in the body, counted from 1.
        if (esd::OteBlancsUnicode(questionnaire.questions[i].libelle).empty())
            defauts.push_back(messages::QuestionSansLibelle(i + 1));
    }
    // These are views into the questionnaire, valid only while it is unchanged.
    std::vector<std::string_view> textes = {questionnaire.reference, questionnaire.objet, questionnaire.salutation,
        questionnaire.introduction, questionnaire.conclusion};
    for (const QuestionRedigee& question : questionnaire.questions) {
        textes.push_back(question.libelle);
        textes.push_back(question.indication);
        textes.insert(textes.end(), question.choix.begin(), question.choix.end());
    }
    // The loop stops at the first faulty text, so it adds one defect at most, however many texts
    // are at fault.
    for (const std::string_view texte : textes) {
        if (!esd::EstUtf8Valide(texte)) {
            defauts.emplace_back(messages::TexteNonUtf8);
            break;
        }
        if (!HorsDesMarqueurs(texte)) {
            defauts.emplace_back(messages::MarqueurDansLeTexte);
            break;
        }
        // What a mail program would not show as the program wrote it.
        if (std::any_of(texte.begin(), texte.end(), [](char c) {
                // Without the cast, the bytes of accented letters would be negative where char is
                // signed, and would pass for control characters. A carriage return is refused too.
                const auto octet = static_cast<unsigned char>(c);
                return (octet < 0x20 && c != '\n' && c != '\t') || octet == 0x7f;
            })) {
            defauts.emplace_back(messages::CaractereDeControle);
            break;
        }
    }
    return defauts;
}

std::string CorpsDuQuestionnaire(const QuestionnaireRedige& questionnaire, std::string_view nom, std::string_view avant)
{
    std::string corps;
    const std::string_view salutation = esd::OteBlancsUnicode(questionnaire.salutation);
    const std::string_view personne = esd::OteBlancsUnicode(nom);
    // A blank salutation falls back to "Bonjour", and without a name no blank is left before the
    // comma: "Bonjour,".
    corps += std::string(salutation.empty() ? "Bonjour" : salutation) + (personne.empty() ? "" : " ")
        + std::string(personne) + ",\n\n";
    // An optional part that is blank is left out along with the empty line that would follow it.
    if (!esd::OteBlancsUnicode(avant).empty()) {
        AjouteTexte(corps, avant);
        corps += "\n";
    }
    if (!esd::OteBlancsUnicode(questionnaire.introduction).empty()) {
        AjouteTexte(corps, questionnaire.introduction);
        corps += "\n";
    }
    corps += std::string(messages::EnTeteQuestionnaire) + "\n";
    // Added directly rather than through AjouteParagraphe, which could wrap the line in the middle
    // of its field.
    corps += messages::LigneReference(esd::OteBlancsUnicode(questionnaire.reference)) + "\n\n";
    for (std::size_t i = 0; i < questionnaire.questions.size(); ++i) {
        const QuestionRedigee& question = questionnaire.questions[i];
        // The number comes from the position in the list and is stored nowhere: moving a question
        // renumbers the others.
        AjouteParagraphe(corps, std::to_string(i + 1) + ". " + std::string(esd::OteBlancsUnicode(question.libelle)));
        if (!esd::OteBlancsUnicode(question.indication).empty())
            AjouteParagraphe(corps, "(" + std::string(esd::OteBlancsUnicode(question.indication)) + ")");
        if (!question.choix.empty()) {
            std::string choix;
            for (const std::string& un : question.choix)
                choix += (choix.empty() ? "" : ", ") + std::string(esd::OteBlancsUnicode(un));
            AjouteParagraphe(corps, std::string(messages::ChoixProposes) + choix);
        }
        // Not passed through AjouteParagraphe either: it would shrink the blanks of the field to
        // one.
        corps += std::string(ChampVide) + "\n\n";
    }
    corps += std::string(messages::FinQuestionnaire) + "\n";
    if (!esd::OteBlancsUnicode(questionnaire.conclusion).empty()) {
        corps += "\n";
        AjouteTexte(corps, questionnaire.conclusion);
    }
    return corps;
}

std::string EnQuotedPrintable(std::string_view texte)
{
    std::string code;
    std::size_t debut = 0;
    // With "<", a final "\n" closes the last line without adding an empty one, unlike in
    // AjouteTexte.
    while (debut < texte.size()) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        std::string_view ligne = texte.substr(debut, fin - debut);
        if (ligne.ends_with('\r'))
            ligne.remove_suffix(1);
        debut = fin + 1;
        std::size_t largeur = 0;
        // A line holds at most 75 characters before its "=". At 74, a plain letter still fits, but
        // "=C3" would make 77 and goes to the next line. A blank left before the break is
        // protected by that "=".
        for (const std::string& atome : Atomes(ligne)) {
            // Room is kept for the "=" of a soft line break.
            if (largeur + atome.size() > LargeurCodee - 1) {
                code += "=\r\n";
                largeur = 0;
            }
            code += atome;
            largeur += atome.size();
        }
        // Every line ends with CRLF, including a last one that had no line end in the text.
        code += "\r\n";
    }
    return code;
}

esd::ResultatEcriture EnregistreQuestionnaire(const std::string& dossier, const QuestionnaireRedige& questionnaire)
{
    std::string texte;
    const auto ligne = [&](std::string_view cle, std::string_view valeur) {
        texte += std::string(cle) + "\t" + Echappe(valeur) + "\n";
    };
    ligne("reference", questionnaire.reference);
    ligne("objet", questionnaire.objet);
    ligne("salutation", questionnaire.salutation);
    ligne("introduction", questionnaire.introduction);
    // The order is part of the format: an indication or a choice belongs to the last question
    // written above it.
    for (const QuestionRedigee& question : questionnaire.questions) {
        ligne("question", question.libelle);
        ligne("indication", question.indication);
        for (const std::string& choix : question.choix)
            ligne("choix", choix);
    }
    ligne("conclusion", questionnaire.conclusion);
    return esd::RemplaceFichier(esd::JoinsChemin(dossier, std::string(FichierQuestionnaire)), texte);
}

std::optional<QuestionnaireRedige> QuestionnaireEnregistre(const std::string& dossier)
{
    const auto octets = esd::LisFichier(esd::JoinsChemin(dossier, std::string(FichierQuestionnaire)));
    if (!octets)
        return std::nullopt;
    return QuestionnaireDuTexte(*octets);
}

QuestionnaireRedige QuestionnaireDuTexte(std::string_view texte)
{
    QuestionnaireRedige questionnaire;
    std::string_view reste = texte;
    while (!reste.empty()) {
        const std::size_t fin = std::min(reste.find('\n'), reste.size());
        const std::string_view ligne = reste.substr(0, fin);
        // The clamp serves a last line without "\n", where fin + 1 would go past the end.
        reste.remove_prefix(std::min(fin + 1, reste.size()));
        const std::size_t tab = ligne.find('\t');
        // A line without a tab is skipped, and so is an unknown key further down; neither makes
        // the reading fail.
        if (tab == std::string_view::npos)
            continue;
        const std::string_view cle = ligne.substr(0, tab);
        // The value is unescaped only after the line has been cut, so a line end restored here
        // cannot split it.
        std::string valeur = Desechappe(ligne.substr(tab + 1));
        // A single-valued key found twice keeps its last value. An indication or choice that comes
        // before any question is dropped, as there is nothing to attach it to.
        if (cle == "reference")
            questionnaire.reference = std::move(valeur);
        else if (cle == "objet")
            questionnaire.objet = std::move(valeur);
        else if (cle == "salutation")
            questionnaire.salutation = std::move(valeur);
        else if (cle == "introduction")
            questionnaire.introduction = std::move(valeur);
        else if (cle == "conclusion")
            questionnaire.conclusion = std::move(valeur);
        else if (cle == "question")
            questionnaire.questions.push_back({std::move(valeur), {}, {}});
        else if (cle == "indication" && !questionnaire.questions.empty())
            questionnaire.questions.back().indication = std::move(valeur);
        else if (cle == "choix" && !questionnaire.questions.empty())
            questionnaire.questions.back().choix.push_back(std::move(valeur));
    }
    return questionnaire;
}

}  // namespace workflow
