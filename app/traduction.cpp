// SPDX-License-Identifier: GPL-3.0-or-later
#include "traduction.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Makes French the default locale, then loads Qt's catalogue and installs it only if the load
// succeeded.
bool TraduitQtEnFrancais()
{
    const QLocale francais(QLocale::French, QLocale::France);
    QLocale::setDefault(francais);
    // Owned by the application object, since it must outlive this call.
    auto* traducteur = new QTranslator(QCoreApplication::instance());
    return traducteur->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(traducteur);
}
