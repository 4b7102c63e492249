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

// The entries' service name once, the same for every program of the suite:
// entries kept then were all labelled by it alone.
const QString AncienService = QStringLiteral("Talvorin");
const QString SecretService = QStringLiteral("org.freedesktop.secrets");

// QtKeychain labels an entry by its service: the account is named in it, so
// that the keyring's own window tells one account's entry from another's.
QString ServiceDuCompte(const std::string& compte)
{
    return AncienService + QStringLiteral(" \u2014 ") + QString::fromStdString(compte);
}

// Set once the keyring refused: a second prompt would only annoy.
std::atomic<bool> refuse{false};

// How long a keyring that has not answered yet is waited for: each call
// gives up after D-Bus's own 25 s while the keyring's window (KWallet's
// wallet wizard, an unlock prompt) may still be open before the user, so the
// call is made again, up to this many times.
constexpr int AppelsSansReponse = 24;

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

// A Secret Service or KDE's wallet on the session bus or startable from it,
// through which QtKeychain keeps passwords. Asked without any prompt.
bool TrousseauSurLeBus()
{
    return DansUneApplication([] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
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

void Attends(QKeychain::Job& tache)
{
    DansUneApplication([&] {
        tache.setAutoDelete(false);
        QEventLoop boucle;
        QObject::connect(&tache, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
        tache.start();
        // A keyring may keep the call for minutes, its own window before the
        // user: the window is painted meanwhile, but its clicks and keys
        // wait, none may start another call on the keyring within this one.
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
}

// The keyring did not answer within D-Bus's time: it is there, busy with
// the user, which is not a refusal nor a missing keyring.
bool SansReponseEncore(const QKeychain::Job& tache)
{
    if (tache.error() != QKeychain::OtherError)
        return false;
    const QString pourquoi = tache.errorString();
    return pourquoi.contains(QStringLiteral("NoReply")) || pourquoi.contains(QStringLiteral("Timeout"))
        || pourquoi.contains(QStringLiteral("TimedOut"));
}

Etat EtatDe(const QKeychain::Job& tache)
{
    switch (tache.error()) {
    case QKeychain::NoError:
        return Etat::Fait;
    case QKeychain::EntryNotFound:
        return Etat::Absent;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        refuse = true;
        return Etat::Indisponible;
    default:
        // A keyring that is there and failed is not asked again; none at
        // all (or one that never answered) is, since one may be started
        // meanwhile.
        if (!SansReponseEncore(tache) && TrousseauSurLeBus())
            refuse = true;
        return Etat::Indisponible;
    }
}

bool Demandable()
{
    return !refuse && BusDeSession();
}

// One job on the entry of `service` and `compte`, made again while the
// keyring has not answered yet; `recueille` reads a job that succeeded.
template <class Tache, class Prepare, class Recueille>
Etat Demande(const QString& service, const std::string& compte, Prepare prepare, Recueille recueille)
{
    for (int appel = 1;; ++appel) {
        Tache tache(service);
        tache.setKey(QString::fromStdString(compte));
        prepare(tache);
        Attends(tache);
        if (SansReponseEncore(tache) && appel < AppelsSansReponse)
            continue;
        const Etat etat = EtatDe(tache);
        if (etat == Etat::Fait)
            recueille(tache);
        return etat;
    }
}

Etat Lis(const QString& service, const std::string& compte, std::string& motDePasse)
{
    return Demande<QKeychain::ReadPasswordJob>(
        service, compte, [](QKeychain::ReadPasswordJob&) {},
        [&](QKeychain::ReadPasswordJob& tache) { motDePasse = tache.textData().toStdString(); });
}

Etat Ecris(const QString& service, const std::string& compte, const std::string& motDePasse)
{
    return Demande<QKeychain::WritePasswordJob>(
        service, compte,
        [&](QKeychain::WritePasswordJob& tache) { tache.setTextData(QString::fromStdString(motDePasse)); },
        [](QKeychain::WritePasswordJob&) {});
}

Etat Efface(const QString& service, const std::string& compte)
{
    return Demande<QKeychain::DeletePasswordJob>(
        service, compte, [](QKeychain::DeletePasswordJob&) {}, [](QKeychain::DeletePasswordJob&) {});
}

}  // namespace

bool Disponible()
{
    return Demandable() && TrousseauSurLeBus();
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
        // The entry under its label of now, or of before.
        for (const QString& service : {ServiceDuCompte(compte), AncienService}) {
            const QMap<QString, QString> attributs{
                {QStringLiteral("server"), service}, {QStringLiteral("user"), QString::fromStdString(compte)}};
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
        }
        return false;
    });
}

Lecture LisMotDePasse(const std::string& compte)
{
    if (!Demandable())
        return {Etat::Indisponible, {}};
    Lecture lecture;
    lecture.etat = Lis(ServiceDuCompte(compte), compte, lecture.motDePasse);
    if (lecture.etat != Etat::Absent)
        return lecture;
    // An entry kept under the label of before is moved to its own: copied,
    // then removed once the copy is there.
    lecture.etat = Lis(AncienService, compte, lecture.motDePasse);
    if (lecture.etat == Etat::Fait && Ecris(ServiceDuCompte(compte), compte, lecture.motDePasse) == Etat::Fait)
        (void)Efface(AncienService, compte);
    return lecture;
}

Etat EnregistreMotDePasse(const std::string& compte, const std::string& motDePasse)
{
    if (!Demandable())
        return Etat::Indisponible;
    const Etat etat = Ecris(ServiceDuCompte(compte), compte, motDePasse);
    if (etat == Etat::Fait)
        (void)Efface(AncienService, compte);
    return etat;
}

Etat EffaceMotDePasse(const std::string& compte)
{
    if (!Demandable())
        return Etat::Indisponible;
    const Etat etat = Efface(ServiceDuCompte(compte), compte);
    if (etat == Etat::Indisponible)
        return etat;
    const Etat ancien = Efface(AncienService, compte);
    return etat == Etat::Fait ? etat : ancien;
}

}  // namespace trousseau
