// SPDX-License-Identifier: GPL-3.0-or-later
// talvorin-cli: the collection, the tally with export and its summary, for
// batch work.
// It runs the very functions the window's buttons run. The tally and its
// summary run here; the other commands run in talvorin-cli-courrier, which
// this program becomes (exec): only it loads the libraries of mail, mail
// servers, keyrings and PDF pages, so that a tally does not spend its start
// loading them.

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "affichage.h"
#include "cli/auxiliaire.h"
#include "cli/dossier_present.h"
#include "cli/sorties.h"
#include "cli/usage.h"
#include "esd/fichier.h"
#include "workflow/messages_cli.h"
#include "workflow/depouillement.h"
#include "workflow/formats_export.h"
#include "workflow/messages_export.h"
#include "workflow/synthese.h"
#include "workflow/tableau.h"

namespace {

using namespace cli;

// The format numbered by the argument, written in decimal digits alone.
const workflow::FormatExport* FormatNomme(const std::string& argument)
{
    int index = -1;
    const auto [fin, erreur] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    if (erreur != std::errc() || fin != argument.data() + argument.size() || argument.front() == '-')
        return nullptr;
    return workflow::FormatDIndex(index);
}

int Depouiller(const std::string& dossier, const std::string& argument, const std::string& fichier)
{
    const workflow::FormatExport* format = FormatNomme(argument);
    if (!format)
        return ErreurUsage();
    if (!DossierPresent(dossier))
        return SortieErreur;
    // Never freed: the process ends once the table is written, and the
    // system takes its memory back at once, where freeing row after row
    // costs milliseconds on a large tally.
    static auto* const tenu = new workflow::TableauDepouillement;
    workflow::TableauDepouillement& tableau = *tenu;
    for (const std::string& ligne : workflow::Depouille(tableau, dossier).lignes)
        std::cout << Echappe(ligne) << '\n';
    try {
        if (const std::size_t alterees = format->ecris(tableau, fichier); alterees > 0)
            std::cerr << format->avertissement(alterees) << '\n';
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
        std::cout << workflow::messages::UsageCli();
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << "talvorin-cli " TALVORIN_VERSION "\n";
        return 0;
    }
    if (arguments.size() == 4 && arguments[0] == "depouiller")
        return Depouiller(arguments[1], arguments[2], arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "synthese")
        return Synthese(arguments[1]);
    return LanceAuxiliaire(argv);
}
