// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the results say to the user (summary, people asked, reminder, report):
// one place for the window, talvorin-cli and the PDF report alike.

#include <cstddef>
#include <string>
#include <string_view>

#include "workflow/messages_communs.h"

namespace workflow::messages {

// Who gave an answer, after it; nothing when the sender is not shown (a
// report without addresses, a sender that is only an address).
inline std::string Auteur(std::string_view expediteur)
{
    return expediteur.empty() ? std::string() : " (" + std::string(expediteur) + ")";
}

// An answer counted with a number that someone should check.
inline std::string AVerifier(std::string_view expediteur, std::string_view texte, std::string_view valeur)
{
    return "à vérifier : " + Guillemets(texte) + " compté " + std::string(valeur) + Auteur(expediteur);
}

// The answers of a question of numbers that are no numbers: left out of its
// figures, each named so that it is corrected.
inline std::string HorsDesChiffres(std::size_t nombre)
{
    return nombre > 1
        ? std::to_string(nombre) + " réponses ne sont pas des nombres : la somme et la moyenne ne les comptent pas."
        : "1 réponse n'est pas un nombre : la somme et la moyenne ne la comptent pas.";
}
inline std::string NonComptee(std::string_view expediteur, std::string_view texte)
{
    return "non comptée : " + Guillemets(texte) + Auteur(expediteur);
}

// A free-text answer and who gave it.
inline std::string ReponseDe(std::string_view expediteur, std::string_view texte)
{
    return expediteur.empty() ? std::string(texte) : std::string(expediteur) + " : " + std::string(texte);
}

// Why a line of a list of people asked gave no address.
inline std::string LigneIllisible(std::size_t ligne, std::string_view raison)
{
    return "Ligne " + std::to_string(ligne) + " : " + std::string(raison);
}
inline std::string SansAdresse(std::string_view texte)
{
    return "aucune adresse électronique dans " + Guillemets(texte) + ".";
}
inline std::string FicheSansAdresse(std::string_view nom)
{
    return "la fiche " + Guillemets(nom) + " n'a pas d'adresse électronique.";
}
inline std::string HorsFiche(std::string_view texte)
{
    return Guillemets(texte) + " est en dehors de toute fiche (BEGIN:VCARD … END:VCARD).";
}
inline constexpr std::string_view GuillemetNonFerme = "un guillemet ouvert n'est jamais fermé : la ligne est ignorée.";
inline constexpr const char* PasUnMessage = "Ce fichier n'est pas un message électronique : choisissez le message "
                                            "du questionnaire tel qu'il a été envoyé (fichier .eml).";
inline constexpr const char* MessageSansDestinataire
    = "Ce message n'a aucun destinataire (À, Cc, Cci) : choisissez le message du questionnaire tel qu'il a été "
      "envoyé, ou collez les adresses.";
inline std::string ListeIllisible(const std::string& fichier)
{
    return "Impossible de lire le fichier \"" + fichier + "\".";
}

// The word before the subject of a reminder, by which a reminder is known.
inline constexpr std::string_view MotDuRappel = "Rappel";
inline std::string ObjetDuRappel(std::string_view objet)
{
    return std::string(MotDuRappel) + " : " + std::string(objet);
}
inline constexpr const char* LienTropLong
    = "La liste est trop longue pour ouvrir un message : les adresses sont copiées, collez-les dans le champ Cci "
      "de votre message de rappel.";

// How many of the people asked answered.
inline std::string ReponsesSurInterroges(std::size_t reponses, std::size_t interroges)
{
    return Nombre(reponses, "réponse", "réponses") + " sur "
        + Nombre(interroges, "personne interrogée", "personnes interrogées");
}

inline std::string ListeSansAdresse(const std::string& fichier)
{
    return "Le fichier \"" + fichier
        + "\" ne donne aucune adresse de personne interrogée : donnez des adresses, un fichier de contacts (CSV, "
          "vCard) ou le message du questionnaire (.eml).";
}
// Takes the folder and not the list's file, because the advice is about write access to that
// folder.
inline std::string ListeNonGardee(const std::string& dossier)
{
    return "La liste des personnes interrogées n'a pas pu être enregistrée dans le dossier \"" + dossier
        + "\" : vérifiez qu'il est accessible en écriture.";
}

inline constexpr const char* TexteSansAdresse
    = "Le texte collé ne donne aucune adresse électronique : collez des adresses, séparées par des virgules, des "
      "points-virgules ou des lignes.";
inline std::string ListeGardee(std::size_t interroges)
{
    return "Liste gardée : " + Nombre(interroges, "personne interrogée", "personnes interrogées") + ".";
}
inline std::string AdressesCopiees(std::size_t adresses)
{
    return Nombre(adresses, "adresse copiée : collez-la", "adresses copiées : collez-les")
        + " dans le champ Cci de votre message.";
}
inline constexpr const char* MessagerieIntrouvable
    = "Aucun programme de messagerie ne s'est ouvert : les adresses sont copiées, collez-les dans le champ Cci de "
      "votre message de rappel.";
inline constexpr const char* SansTableau = "Dépouillez une référence (page 4) : ses résultats s'affichent ici.";
inline std::string RapportEnregistre(const std::string& fichier)
{
    return "Rapport enregistré dans \"" + fichier + "\".";
}

// The questionnaire message as sent, looked for in a mail folder.
inline std::string Destinataires(std::size_t nombre)
{
    return Nombre(nombre, "destinataire", "destinataires");
}
inline std::string QuestionnaireChoisi(std::string_view objet, std::string_view date, std::size_t destinataires)
{
    return "Message du questionnaire : « " + std::string(objet) + " »"
        + (date.empty() ? std::string() : ", envoyé le " + std::string(date)) + ", " + Destinataires(destinataires)
        + ".";
}
inline std::string AucunQuestionnaireEnvoye(std::string_view dossier, std::string_view reference)
{
    return "Aucun message de « " + std::string(dossier) + " » ne ressemble au questionnaire « " + std::string(reference)
        + " » tel qu'il a été envoyé (des champs -| … |-, le premier étant la référence ou l'objet la contenant, et "
          "des destinataires) : choisissez le dossier des messages envoyés.";
}
inline std::string QuestionnairesTrouves(std::size_t trouves, std::size_t lus)
{
    return Nombre(trouves, "message ressemble", "messages ressemblent") + " au questionnaire, sur "
        + Nombre(lus, "message lu", "messages lus") + " : choisissez celui que vous avez envoyé.";
}
inline std::string RechercheInterrompue(std::size_t lus, std::size_t total)
{
    return "Recherche interrompue après " + Nombre(lus, "message", "messages") + " sur " + std::to_string(total) + ".";
}
inline std::string RechercheDesQuestionnaires(std::size_t lus, std::size_t total)
{
    return "Recherche du questionnaire : " + std::to_string(lus) + " / " + std::to_string(total) + " messages";
}
inline constexpr const char* SansDate = "(sans date)";
inline std::string ExplicationChoixQuestionnaire(std::string_view reference)
{
    return "Choisissez le dossier où votre messagerie garde les messages envoyés, sur ce disque ou dans votre compte "
           "de messagerie : Talvorin y cherche le questionnaire « "
        + std::string(reference)
        + " » tel que vous l'avez envoyé, et en prend les destinataires (À, Cc, Cci) comme personnes interrogées.";
}
inline constexpr const char* DossierDesEnvoyesVide
    = "Choisissez d'abord le dossier de vos messages envoyés (par exemple « Envoyés » ou « Sent »).";

// Someone of the list of people asked who has not answered.
inline std::string SansReponse(std::string_view adresse)
{
    return "Sans réponse : " + std::string(adresse);
}
// Where who has not answered shows, before any list of people asked is kept.
inline constexpr const char* ListeAGarder
    = "Gardez la liste des personnes interrogées (ci-dessus) pour voir ici qui n'a pas répondu.";

// Someone who answered without being on the list of people asked.
inline std::string HorsListe(std::string_view expediteur)
{
    return "A répondu sans être sur la liste : " + std::string(expediteur);
}

// The PDF report.
inline std::string TitreRapport(std::string_view reference)
{
    return "Résultats du questionnaire " + Guillemets(reference);
}
inline std::string DateDuRapport(std::string_view date)
{
    return "Rapport établi le " + std::string(date);
}
inline std::string NombreDeReponses(std::size_t reponses)
{
    return Nombre(reponses, "réponse", "réponses");
}
inline std::string TauxDeReponse(std::string_view taux)
{
    return "taux de réponse : " + std::string(taux) + " %";
}
inline std::string ReponsesEtVides(std::size_t reponses, std::size_t vides)
{
    return NombreDeReponses(reponses) + ", " + std::to_string(vides) + " sans réponse";
}
inline std::string Figures(
    std::string_view somme, std::string_view moyenne, std::string_view minimum, std::string_view maximum)
{
    return "Somme : " + std::string(somme) + "   Moyenne : " + std::string(moyenne)
        + "   Minimum : " + std::string(minimum) + "   Maximum : " + std::string(maximum);
}
inline constexpr const char* ReponsesLibres = "Réponses :";
inline std::string TitreSansReponse(std::size_t nombre)
{
    return "Sans réponse : " + Nombre(nombre, "personne interrogée", "personnes interrogées");
}
inline std::string NumeroDePage(int page, int pages)
{
    return "Page " + std::to_string(page) + " sur " + std::to_string(pages);
}
inline std::string AutresReponses(std::size_t nombre)
{
    return "… et " + Nombre(nombre, "autre, que le tableau donne.", "autres, que le tableau donne toutes.");
}

}  // namespace workflow::messages
