// SPDX-License-Identifier: GPL-3.0-or-later
#include "suiviprogression.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

#include "workflow/messages_communs.h"

namespace {

// The dialog counts in int.
int Echelle(qsizetype nombre)
{
    // A count above int's maximum is capped there: 3,000,000,000 gives 2,147,483,647 instead of
    // wrapping to a negative value.
    return static_cast<int>(std::min<qsizetype>(nombre, std::numeric_limits<int>::max()));
}

bool EstSaisie(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

}  // namespace

SuiviProgression::SuiviProgression(QWidget* fenetre, const QString& libelle)
    : fenetre_(fenetre), dialogue_(libelle, QString::fromUtf8(workflow::messages::Annuler), 0, 0, fenetre)
{
    // Titled and named after the job, for the window list and screen
    // readers, whatever its text says of the counts later.
    QString tache = libelle;
    if (tache.endsWith(u'…'))
        tache.chop(1);
    dialogue_.setWindowTitle(tache);
    dialogue_.setAccessibleName(tache);
    dialogue_.setWindowModality(Qt::WindowModal);
    dialogue_.setMinimumDuration(500);
    dialogue_.setAutoReset(false);
    dialogue_.setAutoClose(false);
    connect(&dialogue_, &QProgressDialog::canceled, this, [this] { annule_ = true; });
    // Queued when the job runs in a thread of its own, direct otherwise.
    connect(this, &SuiviProgression::avance, this, &SuiviProgression::montre);
}

workflow::Progression SuiviProgression::fonction(std::function<QString(std::size_t, std::size_t)> libelle)
{
    // The returned function captures this object, so it must not be called after the object is
    // gone.
    return [this, libelle](std::size_t faits, std::size_t total) {
        // exchange returns the former value, so a step is sent only when none is pending; steps
        // arriving meanwhile are skipped, not queued.
        if (!enRoute_.exchange(true))
            emit avance(static_cast<qsizetype>(faits), static_cast<qsizetype>(total),
                libelle ? libelle(faits, total) : QString());
        return !annule_;
    };
}

std::function<bool()> SuiviProgression::continuer() const
{
    return [this] { return !annule_; };
}

void SuiviProgression::montre(qsizetype faits, qsizetype total, const QString& libelle)
{
    // Lowered before the dialog is updated, since setValue may process events on a modal dialog;
    // the job can already send its next step.
    enRoute_ = false;
    if (!libelle.isEmpty())
        dialogue_.setLabelText(libelle);
    // The range starts as 0 to 0, so the maximum goes first for the value to fall inside it.
    dialogue_.setMaximum(Echelle(total));
    dialogue_.setValue(Echelle(faits));
    if (dialogue_.wasCanceled())
        annule_ = true;
}

void SuiviProgression::execute(const std::function<void(const workflow::Progression&)>& travail)
{
    const workflow::Progression progression = fonction();
    std::exception_ptr erreur;
    const std::unique_ptr<QThread> fil(QThread::create([&] {
        try {
            travail(progression);
        } catch (...) {
            erreur = std::current_exception();
        }
    }));
    QEventLoop attente;
    connect(fil.get(), &QThread::finished, &attente, &QEventLoop::quit);
    // A job that has nothing to count yet (a connection to a server, its
    // first batch) shows its dialog all the same, or the window would seem
    // frozen and take no click.
    QTimer delai;
    delai.setSingleShot(true);
    connect(&delai, &QTimer::timeout, &dialogue_, [this] {
        if (!dialogue_.isVisible() && !annule_)
            dialogue_.show();
    });
    delai.start(dialogue_.minimumDuration());
    qApp->installEventFilter(this);
    fil->start();
    attente.exec();
    qApp->removeEventFilter(this);
    fil->wait();
    if (erreur)
        std::rethrow_exception(erreur);
}

bool SuiviProgression::eventFilter(QObject* objet, QEvent* evenement)
{
    if (EstSaisie(evenement->type()) && !dialogue_.isVisible()) {
        const auto* widget = qobject_cast<QWidget*>(objet);
        // The dialog is a window of its own, so its events pass.
        if (widget && widget->window() == fenetre_->window())
            return true;
    }
    return QObject::eventFilter(objet, evenement);
}
