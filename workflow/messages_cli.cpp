// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/messages_cli.h"

#include "workflow/formats_export.h"
#include "workflow/messages_envoi.h"

namespace workflow::messages {

// Builds the help and the prompts of talvorin-cli as strings, and leaves the printing to the
// caller. UsageCli puts the whole help together in reading order: it inserts the blocks for mail
// servers next to the local form of their command, and takes the export formats from
// FormatsExport. The server blocks begin with their own indent and end with a line break, because
// UsageCli joins them with nothing in between; a block without that last break would run into the
// next command.
std::string UsageCollecteServeur()
{
    return "  talvorin-cli collecter [--ca FICHIER] [--delai SECONDES] imaps://UTILISATEUR@SERVEUR[:PORT]/DOSSIER "
           "DOSSIER_CORRIGIBLE\n"
           "      Télécharge les nouveaux messages du dossier du serveur (imap:// : STARTTLS), puis les range de "
           "même.\n"
           "      Mot de passe : trousseau, sinon TALVORIN_MOT_DE_PASSE, sinon demandé sans écho.\n";
}

// This command has to come before « collecter » for accounts that sign in by the provider's page,
// since it stores the permission in the keyring.
std::string UsageConnexion()
{
    return "  talvorin-cli connecter [--ca FICHIER] imaps://UTILISATEUR@SERVEUR[:PORT]/\n"
           "      Autorise Talvorin sur la page du fournisseur (Gmail, Outlook.com…) : affiche l'adresse à ouvrir\n"
           "      dans le navigateur, puis garde l'autorisation dans le trousseau pour « collecter ».\n";
}

// The second form of "relance", which takes the questionnaire from a server folder; UsageCli
// places it right after the form that reads a local LISTE.
std::string UsageRelanceServeur()
{
    return "  talvorin-cli relance [--ca FICHIER] [--delai SECONDES] DOSSIER_REFERENCE "
           "imaps://UTILISATEUR@SERVEUR[:PORT]/DOSSIER\n"
           "      Télécharge les nouveaux messages du dossier du compte (par exemple Sent) et y prend le "
           "questionnaire.\n";
}

// The formats are those of the window's list, under the same numbers.
std::string UsageCli()
{
    // Adjacent literals merge before any + is applied, so a command's text can run over several
    // source lines; the + is needed only round the function calls.
    std::string usage = "Usage :\n"
                        "  talvorin-cli collecter DOSSIER_COURRIER DOSSIER_CORRIGIBLE\n"
                        "      Range chaque réponse du dossier de courrier dans le dossier \"Corrigible\".\n"
        + UsageCollecteServeur() + UsageConnexion()
        + "  talvorin-cli depouiller DOSSIER_REFERENCE FORMAT FICHIER\n"
          "      Dépouille le dossier de la référence et enregistre le tableau dans FICHIER.\n"
          "      FORMAT :\n";
    // One line per format, so a format added to the list shows up here without any change.
    for (const FormatExport& format : FormatsExport()) {
        // Prints the number IndexFormat gives, not the position in this loop: it is what the user
        // types as FORMAT.
        usage += "        " + std::to_string(IndexFormat(format.format)) + "  ";
        usage.append(format.libelle).append("\n");
    }
    usage += "  talvorin-cli synthese DOSSIER_REFERENCE\n"
             "      Dépouille le dossier de la référence et affiche la synthèse de ses réponses.\n"
             "  talvorin-cli relance DOSSIER_REFERENCE LISTE\n"
             "      Garde LISTE (adresses, contacts CSV ou vCard, message .eml du questionnaire, ou dossier de\n"
             "      courrier où le dernier message du questionnaire envoyé est pris) comme personnes\n"
             "      interrogées et affiche celles qui n'ont pas répondu, une adresse par ligne.\n"
        + UsageRelanceServeur() + UsageEnvoyer() + UsageRelanceEnvoyer()
        + "  talvorin-cli rapport [--adresses] DOSSIER_REFERENCE FICHIER.pdf\n"
          "      Enregistre le rapport des résultats (PDF, A4), avec les adresses électroniques des personnes à "
          "côté\n"
          "      de leurs réponses si --adresses est donné.\n"
          "  talvorin-cli --help\n"
          "      Affiche cette aide.\n"
          "  talvorin-cli --version\n"
          "      Affiche la version.\n";
    return usage;
}

std::string DossierInexistant(const std::string& dossier)
{
    return "Le dossier \"" + dossier + "\" n'existe pas.";
}

// Ends with a space and no line break, so that the cursor waits on the same line.
std::string DemandeMotDePasse(const std::string& compte)
{
    return "Mot de passe de " + compte + " : ";
}

}  // namespace workflow::messages
