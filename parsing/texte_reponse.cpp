// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/texte_reponse.h"

#include <optional>

#include "esd/casse.h"
#include "esd/nettoyage.h"
#include "parsing/decodage.h"
#include "parsing/extraction.h"
#include "parsing/flowed.h"
#include "parsing/html_texte.h"
#include "parsing/jeu_caracteres.h"
#include "parsing/limites.h"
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
        return DeplieFlowed(texte, partie.delSp);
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
    if (replie.empty())
        return std::string(adresse);
    return replie + " <" + std::string(adresse) + ">";
}

TexteReponse TexteDeReponse(std::string_view octets)
{
    return TexteDeReponse(LisMessageMime(octets), octets.size());
}

TexteReponse TexteDeReponse(const MessageMime& message, std::size_t taille)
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
    // A reply filed under the list's name before its author was found there
    // is already filed.
    reponse.expediteurAncien = message.expediteurDeLaListe
        ? ExpediteurDeLaLigne(
            "From: " + ValeurExpediteur(message.expediteurDeLaListe->nom, message.expediteurDeLaListe->adresse))
        : AncienExpediteur(message.ligneFromBrute);
    std::string& texte = reponse.texte;
    for (const auto& entete : message.entetes) {
        const bool expediteur = message.expediteur && esd::EgalSansCasse(entete.nom, "From");
        texte.append(entete.nom).append(": ");
        texte.append(
            expediteur ? ValeurExpediteur(message.expediteur->nom, message.expediteur->adresse) : entete.valeur);
        texte.append(FinDeLigne);
    }
    texte.append(FinDeLigne);
    const auto repondant = message.texte ? TexteDuRepondant(*message.texte) : std::string();
    if (repondant)
        AjouteLignes(texte, *repondant);
    if (!repondant || texte.size() > TailleTexteAdmise(taille)) {
        reponse.exces = Exces::Texte;
        texte = std::string();
        reponse.expediteurAncien.clear();
    }
    return reponse;
}

}  // namespace parsing
