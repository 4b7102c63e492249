// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the writing and the sending of the questionnaire say to the user and
// write into the messages: one place for the window and talvorin-cli.

#include <cstddef>
#include <string>
#include <string_view>

#include "workflow/messages_resultats.h"

namespace workflow::messages {

// In the body of the questionnaire.
inline constexpr std::string_view EnTeteQuestionnaire
    = "------ QUESTIONNAIRE (répondez entre les deux barres verticales) ------";
inline constexpr std::string_view FinQuestionnaire = "------ FIN DU QUESTIONNAIRE ------";
// Ends with a space so that the choices can be appended directly.
inline constexpr std::string_view ChoixProposes = "Choix : ";
inline std::string LigneReference(std::string_view reference)
{
    // The reference sits between the field marks with no space added, so reading the field back
    // gives the same text: "ABC" becomes "Référence : -|ABC|- (ne pas modifier)". It is inserted
    // unescaped, so it must not contain the marks itself.
    return "Référence : -|" + std::string(reference) + "|- (ne pas modifier)";
}
// Says "ci-dessous", so it has to stand above the questionnaire in the body of the reminder.
inline constexpr std::string_view IntroductionRappel
    = "Sauf erreur, nous n'avons pas encore reçu votre réponse au questionnaire ci-dessous. Merci de répondre "
      "à ce message en écrivant vos réponses entre les deux barres verticales.";

// What stops a questionnaire from being sent.
inline constexpr std::string_view SansReference = "La référence du questionnaire est vide.";
inline constexpr std::string_view ReferenceNonNommable
    = "La référence contient un caractère qu'un nom de dossier ne peut pas porter (\\ / : * ? \" < > |).";
inline constexpr std::string_view ReferenceTropLongue
    = "La référence est trop longue pour tenir sur une ligne du message : raccourcissez-la.";
inline constexpr std::string_view SansObjet = "L'objet du message est vide.";
inline constexpr std::string_view SansQuestion = "Le questionnaire n'a aucune question.";
inline std::string QuestionSansLibelle(std::size_t numero)
{
    // The number is printed as given, so the caller passes the one the user sees, counted from 1
    // if the first question is to be called 1.
    return "La question " + std::to_string(numero) + " n'a pas de libellé.";
}
inline constexpr std::string_view TexteNonUtf8 = "Un texte du questionnaire n'est pas en UTF-8.";
inline constexpr std::string_view CaractereDeControle
    = "Un texte du questionnaire contient un caractère invisible (caractère de contrôle) : retapez-le.";
// These two marks delimit the answer fields, as in LigneReference; inside a label or an
// introduction they could be taken for a field of their own.
inline constexpr std::string_view MarqueurDansLeTexte
    = "Un texte du questionnaire contient « -| » ou « |- », qui marquent les champs de réponse : "
      "écrivez-le autrement.";

// Planning and sending.
inline std::string SansQuestionnaireRedige(std::string_view dossier)
{
    return "Aucun questionnaire n'a été rédigé pour la référence du dossier \"" + std::string(dossier)
        + "\" : rédigez-le à l'onglet 2.";
}
// Names both remedies, the window's tab and the command, because the same text serves both
// programs.
inline constexpr std::string_view SansPersonne
    = "La liste des personnes interrogées est vide : donnez-la à l'onglet des résultats (adresses collées, "
      "message envoyé ou fichier de contacts), ou à talvorin-cli envoyer.";
inline constexpr std::string_view TousOntRepondu
    = "Toutes les personnes interrogées ont répondu : aucun rappel à envoyer.";
inline std::string AdresseEcartee(std::string_view adresse)
{
    return "« " + std::string(adresse) + " » n'est pas une adresse électronique valable : rien ne lui sera envoyé.";
}
inline std::string EnvoiIncertain(std::string_view adresse)
{
    // When the link drops at the very end of a message, the server may have accepted it without
    // its reply arriving. Sending again could deliver it twice, so the text announces no retry and
    // leaves the check to the user.
    return "Envoi à " + std::string(adresse)
        + " peut-être fait (la connexion a été coupée à la fin du message) : il ne sera pas refait ; "
          "vérifiez auprès de la personne.";
}
// For an address refused in an earlier attempt: it repeats the reason then given and asks for a
// correction of the list. RefusDefinitif reports a refusal with the server's own words.
inline std::string RefuseAvant(std::string_view adresse, std::string_view raison)
{
    return "Le serveur a déjà refusé " + std::string(adresse) + " (" + std::string(raison)
        + ") : corrigez son adresse dans la liste.";
}
inline std::string RefusDefinitif(std::string_view adresse, std::string_view mots)
{
    return "Refusé par le serveur pour " + std::string(adresse) + " : " + std::string(mots);
}
inline std::string ObjetRappel(std::string_view objet)
{
    // Uses MotDuRappel instead of a literal because a reminder is recognised by that word, so the
    // subject written and the word looked for stay the same. "Enquête" becomes "Rappel : Enquête",
    // the same form that ObjetDuRappel gives.
    return std::string(MotDuRappel) + " : " + std::string(objet);
}
inline std::string ObjetEssai(std::string_view objet)
{
    return "[Essai] " + std::string(objet);
}
inline constexpr std::string_view EnvoiDejaEnCours
    = "Un autre envoi de cette référence est en cours (dans une autre fenêtre ou un terminal) : attendez sa fin.";
// The sentence promises that nothing leaves without the journal, so the caller must be able to
// write it before sending.
inline std::string JournalImpossible(std::string_view chemin)
{
    return "Impossible d'écrire le journal d'envoi \"" + std::string(chemin)
        + "\" : rien n'est envoyé sans lui. Vérifiez la place sur le disque et les droits du dossier.";
}
inline constexpr std::string_view EnvoiArrete = "Envoi arrêté : les messages restants partiront au prochain envoi.";
// The limit is a parameter because it depends on the provider; the text speaks of 24 hours and of
// a sending that resumes where it stopped.
inline std::string LimiteDuJour(unsigned parJour)
{
    return "Limite de " + std::to_string(parJour)
        + " messages en 24 heures atteinte pour ce fournisseur : l'envoi reprendra où il s'est arrêté, demain.";
}
inline std::string Progression(std::size_t faits, std::size_t total)
{
    return "Envoi : " + std::to_string(faits) + " sur " + std::to_string(total) + " messages";
}
inline std::string Confirmation(std::size_t personnes)
{
    return "Envoyer le message à " + Nombre(personnes, "personne", "personnes") + " ?";
}
// The number of people appears twice, once as the value to type after --confirme and once in
// words. For 12 people the user is told to add "--confirme 12", which ties the consent to that
// exact number.
inline std::string ConfirmationCli(std::size_t personnes)
{
    return "Rien n'est envoyé sans confirmation : relancez avec --confirme " + std::to_string(personnes)
        + " pour l'envoyer à " + Nombre(personnes, "personne", "personnes") + ".";
}
// For a confirmed number that differs from the real one, for example 12 confirmed when the list
// now holds 13. Both figures are shown so the user can see the gap.
inline std::string ConfirmationFausse(std::size_t confirmees, std::size_t personnes)
{
    return "Vous avez confirmé " + std::to_string(confirmees) + " et l'envoi irait à "
        + Nombre(personnes, "personne", "personnes") + " : rien n'est envoyé.";
}
inline std::string BilanEnvoye(std::size_t envoyes, std::size_t total)
{
    return Nombre(envoyes, "message envoyé", "messages envoyés") + " sur " + std::to_string(total) + ".";
}
inline std::string DejaEnvoyes(std::size_t nombre)
{
    // The verb is part of both forms given to Nombre, since French changes it with the number:
    // "personne l'a" or "personnes l'ont". The words after it suit both.
    return Nombre(nombre, "personne l'a", "personnes l'ont") + " déjà reçu lors d'un envoi précédent.";
}
inline std::string Restants(std::size_t nombre)
{
    return Nombre(nombre, "message reste", "messages restent") + " à envoyer : relancez l'envoi plus tard.";
}
inline constexpr std::string_view RienAEnvoyer = "Tout a déjà été envoyé : personne n'attend de message.";
// Concerns only the copy kept on the server; it does not say that the messages failed to leave,
// and its wording must stay distinct from the refusals above.
inline std::string CopieNonEnregistree(std::string_view dossier, std::string_view raison)
{
    return "La copie des messages n'a pas pu être enregistrée dans le dossier \"" + std::string(dossier)
        + "\" du serveur : " + std::string(raison);
}
inline std::string AdresseSmtpInvalide(std::string_view adresse)
{
    // The two schemes differ in how encryption starts: smtps uses TLS from the first byte, by
    // default on port 465, while smtp begins in clear and switches with STARTTLS, by default on
    // port 587.
    return "« " + std::string(adresse)
        + " » n'est pas l'adresse d'un serveur d'envoi : écrivez smtps://SERVEUR[:PORT] (TLS, 465) ou "
          "smtp://SERVEUR[:PORT] (STARTTLS, 587).";
}
inline std::string ExpediteurInconnu(std::string_view de)
{
    return "« " + std::string(de)
        + " » n'est pas une adresse d'expéditeur : donnez la vôtre avec --de \"Votre nom <adresse>\".";
}
inline std::string UsageEnvoyer()
{
    // Each line ends with its own newline, the last included, so this block can be followed
    // directly by UsageRelanceEnvoyer. The indentation is part of the text: two spaces for a
    // command, six for its explanation.
    return "  talvorin-cli envoyer [--ca FICHIER] [--delai SECONDES] [--smtp smtps://SERVEUR[:PORT]] "
           "[--de \"NOM <ADRESSE>\"]\n"
           "        [--par-minute N] [--par-jour N] [--copie-par-le-serveur] [--essai] [--confirme N]\n"
           "        DOSSIER_REFERENCE [LISTE] imaps://UTILISATEUR@SERVEUR[:PORT]/ENVOYES\n"
           "      Envoie le questionnaire rédigé de la référence à chaque personne de la liste (ou de la liste "
           "gardée), un message chacune.\n"
           "      Sans --confirme N, montre le message et le nombre de personnes, sans rien envoyer.\n";
}
inline std::string UsageRelanceEnvoyer()
{
    // Refers to the options of envoyer instead of listing them again, so it needs UsageEnvoyer to
    // be displayed with it, and a new option is described there alone.
    return "  talvorin-cli relance --envoyer [--texte FICHIER] [mêmes options que envoyer] DOSSIER_REFERENCE "
           "imaps://UTILISATEUR@SERVEUR[:PORT]/ENVOYES\n"
           "      Envoie un rappel à chaque personne interrogée qui n'a pas encore répondu.\n";
}
inline constexpr std::string_view CorrigibleAChoisir
    = "Choisissez d'abord le dossier \"Corrigible\" à l'onglet 1 : le questionnaire est gardé dans le dossier "
      "de sa référence.";
inline std::string DossierNonCree(std::string_view dossier)
{
    return "Impossible de créer le dossier \"" + std::string(dossier) + "\".";
}
inline std::string QuestionnaireNonEnregistre(std::string_view dossier)
{
    return "Impossible d'enregistrer le questionnaire dans \"" + std::string(dossier) + "\".";
}
inline std::string QuestionnaireGarde(std::string_view dossier)
{
    return "Questionnaire enregistré dans \"" + std::string(dossier) + "\".";
}
inline std::string PlanDEnvoi(std::size_t personnes)
{
    // As in DejaEnvoyes, the verb travels with the noun: "recevra" for one person, "recevront" for
    // several.
    return Nombre(personnes, "personne recevra", "personnes recevront") + " le message, chacune le sien.";
}
inline constexpr std::string_view EssaiEnvoye = "Message d'essai envoyé à votre propre adresse.";

}  // namespace workflow::messages
