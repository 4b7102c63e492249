// SPDX-License-Identifier: GPL-3.0-or-later
// talvorin-cli: the collection, the tally with export and its summary, for
// batch work.
// It runs the very functions the window's buttons run.

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "affichage.h"
#include "cli/collecte_serveur.h"
#include "cli/dossier_present.h"
#include "cli/rapport.h"
#include "cli/relance.h"
#include "cli/sorties.h"
#include "esd/fichier.h"
#include "workflow/collecte.h"
#include "workflow/depouillement.h"
#include "workflow/formats_export.h"
#include "workflow/messages_export.h"
#include "workflow/synthese.h"
#include "workflow/tableau.h"

namespace {

using namespace cli;

// The formats are those of the window's list, under the same numbers.
std::string Usage()
{
    std::string usage = "Usage :\n"
                        "  talvorin-cli collecter DOSSIER_COURRIER DOSSIER_CORRIGIBLE\n"
                        "      Range chaque réponse du dossier de courrier dans le dossier \"Corrigible\".\n"
        + std::string(cli::UsageCollecteServeur)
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

// The format numbered by the argument, written in decimal digits alone.
const workflow::FormatExport* FormatNomme(const std::string& argument)
{
    int index = -1;
    const auto [fin, erreur] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    if (erreur != std::errc() || fin != argument.data() + argument.size() || argument.front() == '-')
        return nullptr;
    return workflow::FormatDIndex(index);
}

int Collecter(const std::string& courrier, const std::string& corrigible)
{
    if (!DossierPresent(courrier) || !DossierPresent(corrigible))
        return SortieErreur;
    const workflow::ResultatCollecte resultat = workflow::Collecte(courrier, corrigible);
    for (const std::string& ligne : resultat.lignes)
        std::cout << Echappe(ligne) << '\n';
    if (resultat.comptes.impossible) {
        std::cerr << Echappe(resultat.raison) << '\n';
        return SortieErreur;
    }
    for (const std::string& ligne : resultat.echecs)
        std::cerr << Echappe(ligne) << '\n';
    return resultat.comptes.echecs() > 0 ? SortieIncomplete : SortieReussie;
}

int Depouiller(const std::string& dossier, const std::string& argument, const std::string& fichier)
{
    const workflow::FormatExport* format = FormatNomme(argument);
    if (!format)
        return ErreurUsage();
    if (!DossierPresent(dossier))
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    for (const std::string& ligne : workflow::Depouille(tableau, dossier).lignes)
        std::cout << Echappe(ligne) << '\n';
    try {
        if (const std::size_t alterees = format->ecris(tableau, fichier); alterees > 0)
            std::cerr << workflow::messages::CaracteresPerdus(alterees) << '\n';
    } catch (const std::exception& erreur) {
        std::cerr << Echappe(erreur.what()) << '\n';
        return SortieErreur;
    }
    return SortieReussie;
}

int Synthese(const std::string& dossier)
{
    if (!DossierPresent(dossier))
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    for (const std::string& ligne : workflow::SyntheseEnTexte(workflow::Synthese(tableau)))
        std::cout << Echappe(ligne) << '\n';
    return SortieReussie;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << Usage();
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << "talvorin-cli " TALVORIN_VERSION "\n";
        return 0;
    }
    if (const auto sortie = cli::CollecteServeur(arguments))
        return *sortie;
    if (const auto sortie = RelanceServeur(arguments))
        return *sortie;
    if (arguments.size() == 3 && arguments[0] == "collecter")
        return Collecter(arguments[1], arguments[2]);
    if (arguments.size() == 4 && arguments[0] == "depouiller")
        return Depouiller(arguments[1], arguments[2], arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "synthese")
        return Synthese(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == "relance")
        return Relance(arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == "rapport")
        return Rapport(arguments[1], arguments[2]);
    return ErreurUsage();
}
