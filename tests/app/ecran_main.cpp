// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen smaller than itself, given as the first argument
// ("1366x768"); Qt Test's own arguments follow.
#include <QApplication>

#include <vector>

#include "outils.h"

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    const QStringList taille = QString::fromLatin1(argv[1]).split(u'x');
    const test::DossierTemporaire configuration;
    test::EcranHorsLigne(configuration, QSize(taille.value(0).toInt(), taille.value(1).toInt()));
    const test::DonneesUtilisateur donnees;
    std::vector<char*> arguments(argv, argv + argc);
    arguments.erase(arguments.begin() + 1);
    int nombre = static_cast<int>(arguments.size());
    QApplication application(nombre, arguments.data());
    return test::LanceTestsEcran(nombre, arguments.data()) == 0 ? 0 : 1;
}
