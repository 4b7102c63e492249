#include <QApplication>

#include "outils.h"

int main(int argc, char* argv[])
{
    // No screen is needed: the window is built and clicked off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::DonneesUtilisateur donnees;
    QApplication application(argc, argv);
    int echecs = 0;
    for (const auto lance : {test::LanceTestsFenetre, test::LanceTestsPreferences,
                             test::LanceTestsChamps, test::LanceTestsGestionnaires,
                             test::LanceTestsCliFenetre})
        echecs += lance(argc, argv);
    return echecs == 0 ? 0 : 1;
}
