// SPDX-License-Identifier: GPL-3.0-or-later
// talvorin-cli-courrier: the commands of talvorin-cli that read mail, reach a
// mail server or its keyring, or draw the PDF report. talvorin-cli becomes
// this program for them, with the same arguments.

#include <iostream>
#include <string>
#include <vector>

#include "affichage.h"
#include "cli/collecte_serveur.h"
#include "cli/connexion_oauth2.h"
#include "cli/dossier_present.h"
#include "cli/envoi.h"
#include "cli/rapport.h"
#include "cli/relance.h"
#include "cli/sorties.h"
#include "cli/usage.h"
#include "esd/vidage_memoire.h"
#include "workflow/collecte.h"

namespace {

using namespace cli;

int Collecter(const std::string& courrier, const std::string& corrigible)
{
    if (!CourrierPresent(courrier) || !DossierPresent(corrigible))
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

}  // namespace

int main(int argc, char** argv)
{
    // A password may come into this process: no core dump may carry it.
    esd::InterditVidageMemoire();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto sortie = cli::Connecte(arguments))
        return *sortie;
    if (const auto sortie = cli::CollecteServeur(arguments))
        return *sortie;
    if (const auto sortie = Envoyer(arguments))
        return *sortie;
    if (const auto sortie = RelanceEnvoyer(arguments))
        return *sortie;
    if (const auto sortie = RelanceServeur(arguments))
        return *sortie;
    if (arguments.size() == 3 && arguments[0] == "collecter")
        return Collecter(arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == "relance")
        return Relance(arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == "rapport")
        return Rapport(arguments[1], arguments[2], rapport::Adresses::Omises);
    if (arguments.size() == 4 && arguments[0] == "rapport" && arguments[1] == "--adresses")
        return Rapport(arguments[2], arguments[3], rapport::Adresses::Montrees);
    return ErreurUsage();
}
