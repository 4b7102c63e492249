#include <QApplication>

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
    int echecs = 0;
    for (const auto lance : {test::LanceTestsFenetre, test::LanceTestsPreferences,
                             test::LanceTestsChamps, test::LanceTestsGestionnaires,
                             test::LanceTestsCliFenetre})
        echecs += lance(argc, argv);
    return echecs == 0 ? 0 : 1;
}
