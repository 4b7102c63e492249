// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <map>
#include <string_view>

#include "outils.h"
#include "traduction.h"

int main(int argc, char* argv[])
{
    // No screen is needed: the window is built and clicked off screen, on a
    // screen where it fits.
    const test::DossierTemporaire configuration;
    test::EcranHorsLigne(configuration, QSize(1920, 1080));
    const test::DonneesUtilisateur donnees;
    QApplication application(argc, argv);
    if (!TraduitQtEnFrancais())
        qWarning("Qt's French translations are missing: the dialog tests will fail.");
    // Each test class can run alone, named first: ctest gives each its entry.
    const std::map<std::string_view, int (*)(int, char**)> classes{
        {"FenetreTest", test::LanceTestsFenetre},
        {"PreferencesTest", test::LanceTestsPreferences},
        {"ChampsTest", test::LanceTestsChamps},
        {"GestionnairesTest", test::LanceTestsGestionnaires},
        {"CliFenetreTest", test::LanceTestsCliFenetre},
        {"ResultatsTest", test::LanceTestsResultats},
        {"CompteCourrierTest", test::LanceTestsCompteCourrier},
        {"AccesTest", test::LanceTestsAcces},
        {"CompteOAuth2Test", test::LanceTestsCompteOAuth2},
        {"ManuelTest", test::LanceTestsManuel},
        {"ServeurLentTest", test::LanceTestsServeurLent},
    };
    if (argc > 1) {
        if (const auto classe = classes.find(argv[1]); classe != classes.end()) {
            argv[1] = argv[0];
            return classe->second(argc - 1, argv + 1) == 0 ? 0 : 1;
        }
    }
    int echecs = 0;
    for (const auto& [nom, lance] : classes)
        echecs += lance(argc, argv);
    return echecs == 0 ? 0 : 1;
}
