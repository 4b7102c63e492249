// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the export, its formats and its summary say to the user: one place for
// the window and talvorin-cli alike.

#include <cstddef>
#include <string>
#include <string_view>

#include "esd/erreur_systeme.h"
#include "workflow/messages_communs.h"

namespace workflow::messages {

inline constexpr std::string_view FormatCsvPointVirgule
    = "Format=\"CSV\", séparateur=\"point-virgule\", codage=\"Windows\" (pour Excel version française)";
inline constexpr std::string_view FormatCsvVirgule
    = "Format=\"CSV\", séparateur=\"virgule\", codage=\"Windows\" (pour Excel version US)";
inline constexpr std::string_view FormatXmlUtf8 = "Format=\"XML\", codage=\"UTF-8\"";
inline constexpr std::string_view FormatXmlWindows = "Format=\"XML\", codage=\"Windows\"";
inline constexpr std::string_view FormatXlsx = "Format=\"XLSX\" (Excel, LibreOffice Calc)";
inline constexpr std::string_view FormatCsvUtf8
    = "Format=\"CSV UTF-8\", séparateur=\"point-virgule\", codage=\"UTF-8\" (tous les caractères, "
      "pour Excel et LibreOffice Calc)";

inline constexpr const char* AucunNom = "Aucun nom de fichier n'a été donné pour l'enregistrement du tableau.";

inline std::string EnregistrementImpossible(const std::string& fichier)
{
    return "Impossible d'enregistrer le fichier \"" + fichier + "\".";
}

inline std::string EnregistrementIncomplet(const std::string& fichier)
{
    return "Le fichier \"" + fichier + "\" n'a pu être écrit qu'en partie.";
}

// The question asked before an export replaces a file that the save dialog
// did not already ask about, and its answers.
inline std::string RemplacerLeFichier(const std::string& fichier)
{
    return "Le fichier " + Guillemets(fichier) + " existe déjà. Voulez-vous le remplacer par le tableau ?";
}
inline constexpr const char* Remplacer = "Remplacer";

// After an export in a code page: `cellules` cells lost characters.
inline std::string CaracteresPerdus(std::size_t cellules)
{
    return "Attention : " + Nombre(cellules, "cellule contenait des caractères", "cellules contenaient des caractères")
        + " que le codage Windows n'a pas (alphabets non latins, émojis…) : ils sont devenus « ? » dans ce fichier. "
          "Les formats XLSX et CSV UTF-8 gardent tous les caractères.";
}

// After an export in a workbook: `cellules` cells held more than a cell of a
// spreadsheet can.
inline std::string CellulesCoupees(std::size_t cellules)
{
    return "Attention : " + std::to_string(cellules)
        + " cellule(s) contenaient plus de 32 767 caractères, ce qu'une cellule de tableur ne peut pas garder : "
          "elles ont été coupées dans ce fichier. Les formats CSV UTF-8 et XML gardent les réponses entières.";
}

// A failure's sentence followed by its cause, when the system gave one.
inline std::string AvecCause(std::string echec, int erreur)
{
    if (erreur == 0)
        return echec;
    echec.pop_back();
    return echec + " : " + esd::ExpliqueErreur(erreur);
}

// libxlsxwriter, which writes the workbooks, could not be loaded.
inline std::string BibliothequeXlsxAbsente(const std::string& fichier)
{
    return "Impossible d'enregistrer le fichier \"" + fichier
        + "\" : la bibliothèque libxlsxwriter, qui écrit les classeurs, n'a pas pu être chargée. Installez le "
          "paquet libxlsxwriter4, ou choisissez un format CSV ou XML.";
}

inline std::string TropDeLignes(const std::string& fichier, std::size_t maximum)
{
    return "Le tableau a trop de lignes pour le fichier \"" + fichier + "\" : un classeur en contient au plus "
        + std::to_string(maximum) + ". Choisissez un format CSV ou XML.";
}

// The two sheets of the spreadsheet file and the summary's column heads.
inline constexpr const char* FeuilleTableau = "Tableau";
inline constexpr const char* FeuilleSynthese = "Synthèse";
inline constexpr std::string_view EnTetesSynthese[] = {"Question", "Réponses", "Somme", "Moyenne", "Minimum", "Maximum",
    "Réponse", "Nombre", "Non comptées", "Réponse non comptée", "Expéditeur"};

// The label of a field whose question could not be found.
inline std::string ChampSansLibelle(int numero)
{
    return "Champ " + std::to_string(numero);
}

}  // namespace workflow::messages
