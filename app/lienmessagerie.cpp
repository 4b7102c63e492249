// SPDX-License-Identifier: GPL-3.0-or-later
#include "lienmessagerie.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// xdg-open runs some mail programs in its own process until they close:
// past this, what it ends with no longer says whether the link opened.
constexpr qint64 DelaiOuverture = 30 * 1000;

}  // namespace

void OuvreLienMessagerie(const QString& lien, QObject* parent, std::function<void()> echec)
{
    const QString programme = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (programme.isEmpty()) {
        QTimer::singleShot(0, parent, std::move(echec));
        return;
    }
    auto* processus = new QProcess(parent);
    processus->setProgram(programme);
    processus->setArguments({lien});
    // A mail program that writes much must never wait on a pipe nobody reads.
    processus->setStandardInputFile(QProcess::nullDevice());
    processus->setStandardOutputFile(QProcess::nullDevice());
    processus->setStandardErrorFile(QProcess::nullDevice());
    auto depuis = std::make_shared<QElapsedTimer>();
    QObject::connect(processus, &QProcess::errorOccurred, processus, [processus, echec](QProcess::ProcessError erreur) {
        if (erreur != QProcess::FailedToStart)
            return;  // the end of a started process is told by finished
        processus->deleteLater();
        echec();
    });
    QObject::connect(
        processus, &QProcess::finished, processus, [processus, echec, depuis](int code, QProcess::ExitStatus statut) {
            processus->deleteLater();
            if ((statut != QProcess::NormalExit || code != 0) && depuis->elapsed() < DelaiOuverture)
                echec();
        });
    depuis->start();
    processus->start();
}
