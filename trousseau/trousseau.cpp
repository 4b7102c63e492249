// SPDX-License-Identifier: GPL-3.0-or-later
#include "trousseau/trousseau.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <atomic>
#include <memory>

namespace trousseau {

namespace {

// The entries' service name, the same for every program of the suite.
const QString Service = QStringLiteral("Talvorin");
const QString SecretService = QStringLiteral("org.freedesktop.secrets");

// Set once the keyring refused: a second prompt would only annoy.
std::atomic<bool> refuse{false};

// A session bus already there. Without one, D-Bus would start a bus of its
// own for the asking (autolaunch), whose keyring, locked, would prompt for a
// password the user never chose.
bool BusDeSession()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// QtKeychain and QtDBus answer through the event loop of an application
// object; talvorin-cli has none of its own, so one is made for the time of
// the call.
template <class Appel> auto DansUneApplication(Appel appel)
{
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nom[] = "talvorin";
        static char* argv[] = {nom, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    return appel();
}

void Attends(QKeychain::Job& tache)
{
    DansUneApplication([&] {
        tache.setAutoDelete(false);
        QEventLoop boucle;
        QObject::connect(&tache, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
        tache.start();
        boucle.exec();
        return true;
    });
}

Etat EtatDe(const QKeychain::Job& tache)
{
    switch (tache.error()) {
    case QKeychain::NoError:
        return Etat::Fait;
    case QKeychain::EntryNotFound:
        return Etat::Absent;
    default:
        refuse = true;
        return Etat::Indisponible;
    }
}

bool Demandable()
{
    return !refuse && BusDeSession();
}

}  // namespace

bool Disponible()
{
    if (!Demandable())
        return false;
    return DansUneApplication([] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
        // QtKeychain keeps passwords through the Secret Service, else in
        // KDE's wallet.
        const QDBusConnectionInterface* annuaire = bus.interface();
        const QStringList activables = annuaire->activatableServiceNames().value();
        for (const QString& service :
            {SecretService, QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5")}) {
            if (annuaire->isServiceRegistered(service).value() || activables.contains(service))
                return true;
        }
        return false;
    });
}

bool MotDePasseEnregistre(const std::string& compte)
{
    if (!Demandable())
        return false;
    return DansUneApplication([&] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()->isServiceRegistered(SecretService).value())
            return false;
        // The attributes by which QtKeychain files its entries (libsecret).
        qDBusRegisterMetaType<QMap<QString, QString>>();
        const QMap<QString, QString> attributs{
            {QStringLiteral("server"), Service}, {QStringLiteral("user"), QString::fromStdString(compte)}};
        QDBusMessage question
            = QDBusMessage::createMethodCall(SecretService, QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
        question << QVariant::fromValue(attributs);
        const QDBusMessage reponse = bus.call(question);
        if (reponse.type() != QDBusMessage::ReplyMessage)
            return false;
        // Unlocked items, then locked ones: either is kept.
        for (const QVariant& elements : reponse.arguments()) {
            if (!qdbus_cast<QList<QDBusObjectPath>>(elements).isEmpty())
                return true;
        }
        return false;
    });
}

Lecture LisMotDePasse(const std::string& compte)
{
    if (!Demandable())
        return {Etat::Indisponible, {}};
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
    if (!Demandable())
        return Etat::Indisponible;
    QKeychain::WritePasswordJob tache(Service);
    tache.setKey(QString::fromStdString(compte));
    tache.setTextData(QString::fromStdString(motDePasse));
    Attends(tache);
    return EtatDe(tache);
}

Etat EffaceMotDePasse(const std::string& compte)
{
    if (!Demandable())
        return Etat::Indisponible;
    QKeychain::DeletePasswordJob tache(Service);
    tache.setKey(QString::fromStdString(compte));
    Attends(tache);
    return EtatDe(tache);
}

}  // namespace trousseau
