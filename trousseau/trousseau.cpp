// SPDX-License-Identifier: GPL-3.0-or-later
#include "trousseau/trousseau.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>

namespace trousseau {

namespace {

// The entries' service name, the same for every program of the suite.
const QString Service = QStringLiteral("Talvorin");

// QtKeychain answers through the event loop; talvorin-cli has none of its
// own, so one is made for the time of the call.
void Attends(QKeychain::Job& tache)
{
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nom[] = "talvorin";
        static char* argv[] = {nom, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    tache.setAutoDelete(false);
    QEventLoop boucle;
    QObject::connect(&tache, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
    tache.start();
    boucle.exec();
}

Etat EtatDe(const QKeychain::Job& tache)
{
    switch (tache.error()) {
    case QKeychain::NoError:
        return Etat::Fait;
    case QKeychain::EntryNotFound:
        return Etat::Absent;
    default:
        return Etat::Indisponible;
    }
}

}  // namespace

Lecture LisMotDePasse(const std::string& compte)
{
    QKeychain::ReadPasswordJob tache(Service);
    tache.setKey(QString::fromStdString(compte));
    Attends(tache);
    Lecture lecture{EtatDe(tache), {}};
    if (lecture.etat == Etat::Fait)
        lecture.motDePasse = tache.textData().toStdString();
    return lecture;
}

Etat EnregistreMotDePasse(const std::string& compte, const std::string& motDePasse)
{
    QKeychain::WritePasswordJob tache(Service);
    tache.setKey(QString::fromStdString(compte));
    tache.setTextData(QString::fromStdString(motDePasse));
    Attends(tache);
    return EtatDe(tache);
}

Etat EffaceMotDePasse(const std::string& compte)
{
    QKeychain::DeletePasswordJob tache(Service);
    tache.setKey(QString::fromStdString(compte));
    Attends(tache);
    return EtatDe(tache);
}

}  // namespace trousseau
