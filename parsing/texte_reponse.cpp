// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/texte_reponse.h"

#include <algorithm>
#include <optional>

#include "esd/casse.h"
#include "esd/nettoyage.h"
#include "parsing/decodage.h"
#include "parsing/espaces_insecables.h"
#include "parsing/extraction.h"
#include "parsing/flowed.h"
#include "parsing/html_texte.h"
#include "parsing/jeu_caracteres.h"
#include "parsing/limites.h"
#include "parsing/marques_de_forme.h"
#include "parsing/message_mime.h"

namespace parsing {

namespace {

constexpr std::string_view FinDeLigne = "\r\n";

std::string BlancsReplies(std::string_view texte)
{
    std::string replie;
    for (const char c : esd::OteBlancs(texte)) {
        const bool blanc = static_cast<unsigned char>(c) <= 32;
        if (!blanc)
            replie.push_back(c);
        else if (replie.back() != ' ')
            replie.push_back(' ');
    }
    return replie;
}

// Nothing for HTML whose text passes the size admitted: it was cut.
std::optional<std::string> TexteDuRepondant(const TexteMessage& partie)
{
    std::string texte = TexteEnUtf8(partie.octets, partie.jeuCaracteres);
    if (partie.sorte == SorteTexte::Html) {
        std::string lu = HtmlVersTexte(texte);
        if (lu.size() > TailleTexteAdmise(texte.size()))
            return std::nullopt;
        return lu;
    }
    if (partie.flowed)
        texte = DeplieFlowed(texte, partie.delSp);
    return InsecablesDesBordsEnEspaces(std::move(texte));
}

// The parts one after the other, each beginning a line.
std::optional<std::string> TexteDesParties(const std::vector<TexteMessage>& parties)
{
    std::string texte;
    for (const TexteMessage& partie : parties) {
        auto lu = TexteDuRepondant(partie);
        if (!lu)
            return std::nullopt;
        if (!texte.empty() && texte.back() != '\n' && texte.back() != '\r')
            texte.push_back('\n');
        texte.append(*lu);
    }
    return texte;
}

// Every line end the text holds (CR LF, LF or CR alone) becomes CR LF; byte
// 26, which the line reader drops, goes now, so the file reads back as written.
void AjouteLignes(std::string& sortie, std::string_view texte)
{
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == 26)
            continue;
        if (texte[i] == '\r' || texte[i] == '\n') {
            if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n')
                ++i;
            sortie.append(FinDeLigne);
        } else {
            sortie.push_back(texte[i]);
        }
    }
}

std::string AncienExpediteur(const std::string& ligneFromBrute)
{
    if (ligneFromBrute.empty())
        return {};
    return ExpediteurDeLaLigne(std::string(esd::OteBlancsDebut(QPToUTF8(ligneFromBrute))));
}

}  // namespace

std::string ValeurExpediteur(std::string_view nom, std::string_view adresse)
{
    const std::string replie = BlancsReplies(nom);
    // A name that repeats the address, as programs write it for an account
    // given no name ("alice@exemple.org" <alice@exemple.org>), is none.
    if (replie.empty() || esd::EgalSansCasse(replie, adresse))
        return std::string(adresse);
    return replie + " <" + std::string(adresse) + ">";
}

TexteReponse TexteDeReponse(std::string_view octets)
{
    return TexteDeReponse(LisMessageMime(octets), octets.size());
}

namespace {

std::string EnTetesDe(const MessageMime& message, const std::optional<AdresseExpediteur>& expediteur)
{
    std::string texte;
    for (const auto& entete : message.entetes) {
        const bool from = expediteur && esd::EgalSansCasse(entete.nom, "From");
        texte.append(entete.nom).append(": ");
        texte.append(from ? ValeurExpediteur(expediteur->nom, expediteur->adresse) : entete.valeur);
        texte.append(FinDeLigne);
    }
    texte.append(FinDeLigne);
    return texte;
}

// The header lines and the text of `parties`; nothing for a text cut short.
std::optional<std::string> TexteAvecEnTetes(const std::string& entetes, const std::vector<TexteMessage>& parties)
{
    const auto texte = TexteDesParties(parties);
    if (!texte)
        return std::nullopt;
    std::string complet = entetes;
    AjouteLignes(complet, *texte);
    return complet;
}

// Where the plain version's fields differ from the HTML's by formatting
// marks alone, the HTML one.
void PrefereLeHtmlSansMarques(const MessageMime& message, const std::string& entetes, std::string& texte)
{
    if (message.textesHtml.empty())
        return;
    auto html = TexteAvecEnTetes(entetes, message.textesHtml);
    if (html && !MemesChamps(texte, *html) && MemesChampsAuxMarquesPres(texte, *html))
        texte = std::move(*html);
}

bool MemeAdresse(const std::optional<AdresseExpediteur>& a, const std::optional<AdresseExpediteur>& b)
{
    return a && b && !a->adresse.empty() && esd::EgalSansCasse(a->adresse, b->adresse);
}

// The reply `message` holds; `porteur` is the message it came attached to.
TexteReponse Reponse(const MessageMime& message, std::size_t taille, const MessageMime* porteur)
{
    TexteReponse reponse;
    if (!message.estMessage)
        return reponse;
    reponse.estMessage = true;
    if (message.enTeteDemesure) {
        reponse.exces = Exces::EnTete;
        return reponse;
    }
    reponse.messageId = message.messageId;
    const MessageMime& expedie = porteur && MemeAdresse(message.expediteur, porteur->expediteur) ? *porteur : message;
    // A reply filed under the list's name before its author was found there
    // is already filed.
    reponse.expediteurAncien = expedie.expediteurDeLaListe
        ? ExpediteurDeLaLigne(
            "From: " + ValeurExpediteur(expedie.expediteurDeLaListe->nom, expedie.expediteurDeLaListe->adresse))
        : AncienExpediteur(expedie.ligneFromBrute);
    const std::string entetes = EnTetesDe(message, expedie.expediteur);
    auto texte = TexteAvecEnTetes(entetes, message.textes);
    if (texte)
        PrefereLeHtmlSansMarques(message, entetes, *texte);
    if (!texte || texte->size() > TailleTexteAdmise(taille)) {
        reponse.exces = Exces::Texte;
        reponse.expediteurAncien.clear();
        return reponse;
    }
    reponse.texte = std::move(*texte);
    return reponse;
}

// A questionnaire attached as it was sent, as a respondent forwards it to ask
// about it, is no answer: a reply says which message it answers, as mail
// programs write it, and a message a respondent wrote herself comes from her.
bool EstUneReponseDe(const MessageMime& joint, const MessageMime& porteur)
{
    const bool repond = std::ranges::any_of(joint.entetes, [](const EnTeteMessage& entete) {
        return esd::EgalSansCasse(entete.nom, "In-Reply-To") || esd::EgalSansCasse(entete.nom, "References");
    });
    return repond || MemeAdresse(joint.expediteur, porteur.expediteur);
}

bool PorteDesChamps(const TexteReponse& reponse)
{
    return reponse.exces == Exces::Aucun && ExtraisReponse(reponse.texte).nombreDeChamps() > 0;
}

// A respondent who forwards her reply as an attachment sends a text of her
// own without any field: the answers are in the attached message, and its
// sender answered (named as in the forwarding message when she sent that
// too). The message keeps its own identifier, by which the collection names
// it.
TexteReponse ReponseOuJointe(const MessageMime& message, std::size_t taille, const MessageMime* porteur)
{
    TexteReponse reponse = Reponse(message, taille, porteur);
    if (message.joints.empty() || reponse.exces != Exces::Aucun || PorteDesChamps(reponse))
        return reponse;
    for (const MessageMime& joint : message.joints) {
        if (!EstUneReponseDe(joint, message))
            continue;
        TexteReponse jointe = ReponseOuJointe(joint, taille, &message);
        if (PorteDesChamps(jointe)) {
            jointe.messageId = std::move(reponse.messageId);
            return jointe;
        }
    }
    return reponse;
}

}  // namespace

TexteReponse TexteDeReponse(const MessageMime& message, std::size_t taille)
{
    return ReponseOuJointe(message, taille, nullptr);
}

}  // namespace parsing
