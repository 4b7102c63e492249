// talvorin-cli: the collection and the tally with export, for batch work.
// It runs the very functions the window's buttons run.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "esd/fichier.h"
#include "workflow/collecte.h"
#include "workflow/depouillement.h"
#include "workflow/exportation.h"
#include "workflow/tableau.h"

namespace {

constexpr int SortieErreur = 1;
constexpr int SortieUsage = 2;

constexpr const char* Usage =
    "Usage :\n"
    "  talvorin-cli collecter DOSSIER_COURRIER DOSSIER_CORRIGIBLE\n"
    "      Range chaque réponse du dossier de courrier dans le dossier \"Corrigible\".\n"
    "  talvorin-cli depouiller DOSSIER_REFERENCE FORMAT FICHIER\n"
    "      Dépouille le dossier de la référence et enregistre le tableau dans FICHIER.\n"
    "      FORMAT : 0 CSV séparateur point-virgule (Windows), 1 CSV séparateur virgule (Windows),\n"
    "               2 XML UTF-8, 3 XML Windows.\n"
    "  talvorin-cli --help\n"
    "      Affiche cette aide.\n"
    "  talvorin-cli --version\n"
    "      Affiche la version.\n";

int ErreurUsage()
{
    std::cerr << Usage;
    return SortieUsage;
}

// A folder that does not exist would give an empty result that looks like
// success; a batch job must hear of it.
bool DossierPresent(const std::string& dossier)
{
    if (esd::DossierExiste(dossier))
        return true;
    std::cerr << "Le dossier \"" << dossier << "\" n'existe pas.\n";
    return false;
}

int Collecter(const std::string& courrier, const std::string& corrigible)
{
    if (!DossierPresent(courrier) || !DossierPresent(corrigible))
        return SortieErreur;
    for (const std::string& ligne : workflow::Collecte(courrier, corrigible))
        std::cout << ligne << '\n';
    return 0;
}

int Depouiller(const std::string& dossier, const std::string& format, const std::string& fichier)
{
    if (format.size() != 1 || format[0] < '0' || format[0] > '3')
        return ErreurUsage();
    if (!DossierPresent(dossier))
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    for (const std::string& ligne : workflow::Depouille(tableau, dossier))
        std::cout << ligne << '\n';
    try {
        workflow::ExporteTableau(tableau, format[0] - '0', fichier);
    } catch (const std::exception& erreur) {
        std::cerr << erreur.what() << '\n';
        return SortieErreur;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << "talvorin-cli " TALVORIN_VERSION "\n";
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == "collecter")
        return Collecter(arguments[1], arguments[2]);
    if (arguments.size() == 4 && arguments[0] == "depouiller")
        return Depouiller(arguments[1], arguments[2], arguments[3]);
    return ErreurUsage();
}
