// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage.h"

#include <iostream>

#include "cli/sorties.h"
#include "workflow/formats_export.h"

namespace cli {

const char* const UsageCollecteServeur
    = "  talvorin-cli collecter [--ca FICHIER] [--delai SECONDES] imaps://UTILISATEUR@SERVEUR[:PORT]/DOSSIER "
      "DOSSIER_CORRIGIBLE\n"
      "      Télécharge les nouveaux messages du dossier du serveur (imap:// : STARTTLS), puis les range de même.\n"
      "      Mot de passe : trousseau, sinon TALVORIN_MOT_DE_PASSE, sinon demandé sans écho.\n";

const char* const UsageRelanceServeur
    = "  talvorin-cli relance [--ca FICHIER] [--delai SECONDES] DOSSIER_REFERENCE "
      "imaps://UTILISATEUR@SERVEUR[:PORT]/DOSSIER\n"
      "      Télécharge les nouveaux messages du dossier du compte (par exemple Sent) et y prend le questionnaire.\n";

// The formats are those of the window's list, under the same numbers.
std::string Usage()
{
    std::string usage = "Usage :\n"
                        "  talvorin-cli collecter DOSSIER_COURRIER DOSSIER_CORRIGIBLE\n"
                        "      Range chaque réponse du dossier de courrier dans le dossier \"Corrigible\".\n"
        + std::string(UsageCollecteServeur)
        + "  talvorin-cli depouiller DOSSIER_REFERENCE FORMAT FICHIER\n"
          "      Dépouille le dossier de la référence et enregistre le tableau dans FICHIER.\n"
          "      FORMAT :\n";
    for (const workflow::FormatExport& format : workflow::FormatsExport()) {
        usage += "        " + std::to_string(workflow::IndexFormat(format.format)) + "  ";
        usage.append(format.libelle).append("\n");
    }
    usage += "  talvorin-cli synthese DOSSIER_REFERENCE\n"
             "      Dépouille le dossier de la référence et affiche la synthèse de ses réponses.\n"
             "  talvorin-cli relance DOSSIER_REFERENCE LISTE\n"
             "      Garde LISTE (adresses, contacts CSV ou vCard, message .eml du questionnaire, ou dossier de\n"
             "      courrier où le dernier message du questionnaire envoyé est pris) comme personnes\n"
             "      interrogées et affiche celles qui n'ont pas répondu, une adresse par ligne.\n"
        + std::string(UsageRelanceServeur)
        + "  talvorin-cli rapport DOSSIER_REFERENCE FICHIER.pdf\n"
          "      Enregistre le rapport des résultats (PDF, A4).\n"
          "  talvorin-cli --help\n"
          "      Affiche cette aide.\n"
          "  talvorin-cli --version\n"
          "      Affiche la version.\n";
    return usage;
}

int ErreurUsage()
{
    std::cerr << Usage();
    return SortieUsage;
}

int ErreurUsage(const char* lignes)
{
    std::cerr << "Usage :\n" << lignes;
    return SortieUsage;
}

}  // namespace cli
