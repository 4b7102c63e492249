// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the corrections tell the user. The first line of an error names the
// file; the lines after it say why and what to do.

#include <string>
#include <string_view>

#include "workflow/messages_communs.h"

namespace workflow::messages {

// Builds the French sentences shown when a correction cannot be opened, written or saved. Fixed
// texts are constexpr constants, while those that name a file, an address or a person are
// functions that return a new string. A short error such as this one can go through
// AvecExplication, which puts one of the longer explanations on the lines below it. Nothing here
// touches a file: several sentences state what happened on disk, so the caller must pick the one
// that is true at that moment.
inline std::string OuvertureImpossible(const std::string& fichier)
{
    return "Impossible d'ouvrir le fichier " + Guillemets(fichier) + ".";
}

inline std::string CreationImpossible(const std::string& fichier)
{
    return "Impossible d'écrire le fichier " + Guillemets(fichier) + ".";
}

// Tells the user that the old content is still there, so it fits only a write that failed before
// the file itself was replaced.
inline constexpr std::string_view EcritureInterrompue
    = "L'écriture de la réponse s'est interrompue (disque plein ?) : le fichier garde son contenu d'avant. "
      "Libérez de la place, puis enregistrez de nouveau.";

// For a table that has answers but no chosen row; TableauSansReponse covers the table with no
// answers at all.
inline constexpr std::string_view ChoisissezUneReponse
    = "Choisissez une réponse dans le tableau (cliquez sur sa ligne), puis ouvrez-la de nouveau.";

inline constexpr std::string_view TableauSansReponse
    = "Le tableau ne contient encore aucune réponse : dépouillez d'abord un dossier (onglet « 4. Dépouillement »), "
      "puis choisissez une réponse dans le tableau.";

// The remedy is a new pass over the folder, because the row still points to where the file was
// during the last one.
inline constexpr std::string_view ReponseDeplacee
    = "Le fichier de cette réponse a été déplacé, renommé ou supprimé depuis le dépouillement : "
      "dépouillez de nouveau le dossier, puis ouvrez la réponse.";

inline constexpr std::string_view RienDOuvert
    = "Aucune réponse n'a été ouverte depuis le tableau : il n'y a rien à enregistrer.";

// Here an answer is open, unlike RienDOuvert, but it belongs to the table as it was before the
// folder was processed again.
inline constexpr std::string_view DepouilleDepuis
    = "Le dossier a été dépouillé de nouveau depuis l'ouverture de cette réponse : "
      "ouvrez-la de nouveau depuis le tableau avant de l'enregistrer.";

// Says that nothing was written, so the read-only check has to come before the first write.
inline constexpr std::string_view FichierEnLectureSeule
    = "Ce fichier est en lecture seule : rien n'a été écrit. Retirez-lui la lecture seule "
      "(propriétés du fichier), puis enregistrez de nouveau, ou abandonnez la correction.";

// `repondant` already has the file `fichier` that the corrected sender names.
inline std::string ExpediteurDejaPris(const std::string& repondant, const std::string& fichier)
{
    return "Enregistrement refusé, rien n'a été écrit : l'expéditeur corrigé donne le nom de fichier "
        + Guillemets(fichier) + ", qui est déjà celui de la réponse de " + Guillemets(repondant)
        + ". Remettez dans la ligne \"From:\" l'expéditeur de cette réponse-ci, puis enregistrez ; "
          "ou abandonnez la correction.";
}

// `repondant`, whose answer is in `fichier`, already writes from `adresse`,
// which the corrected sender gives.
inline std::string AdresseDejaPrise(
    const std::string& adresse, const std::string& repondant, const std::string& fichier)
{
    // Names the address, its present holder and that holder's file, so the user can find the other
    // answer. As with ExpediteurDejaPris, the text is true only if the check runs before the save.
    return "Enregistrement refusé, rien n'a été écrit : l'adresse " + Guillemets(adresse)
        + " de l'expéditeur corrigé est déjà celle de la réponse de " + Guillemets(repondant) + " (fichier "
        + Guillemets(fichier)
        + "). Une réponse ne peut pas passer au nom d'un autre répondant : remettez dans la ligne \"From:\" "
          "l'adresse de cette réponse-ci, puis enregistrez ; ou abandonnez la correction.";
}

inline constexpr std::string_view ExpediteurSansAdresse
    = "Enregistrement refusé, rien n'a été écrit : la ligne \"From:\" corrigée ne contient aucune adresse de "
      "courriel. Écrivez-y l'adresse du répondant, par exemple \"From: Alice Martin <alice.martin@exemple.fr>\", "
      "puis enregistrez ; ou abandonnez la correction.";

// The answer was saved, but under its former name `fichier`.
inline std::string GardeSonNom(const std::string& fichier)
{
    return "La correction est enregistrée, mais le fichier garde son nom " + Guillemets(fichier)
        + " : sa ligne du tableau l'ouvre toujours. Dépouillez de nouveau le dossier "
          "pour voir la réponse à sa place.";
}

// Asked before the answer being corrected gives way, and its three answers.
inline constexpr const char* ModificationsNonEnregistrees
    = "La réponse ouverte sur la page 6 a des modifications qui ne sont pas enregistrées. "
      "Voulez-vous les enregistrer ?";
inline constexpr const char* Enregistrer = "Enregistrer";
inline constexpr const char* NePasEnregistrer = "Ne pas enregistrer";

inline std::string AvecExplication(const std::string& erreur, std::string_view explication)
{
    // The view is copied into a string because std::string has no operator+ for string_view before
    // C++26. The newline keeps the error alone on the first line.
    return erreur + "\n" + std::string(explication);
}

}  // namespace workflow::messages
