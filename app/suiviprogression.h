// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProgressDialog>

#include <atomic>
#include <functional>

#include "workflow/progression.h"

// The progress of a long job, told to the user in a window-modal dialog that
// appears only when the job lasts more than half a second, whether or not it
// has counted anything by then; its "Annuler" button stops the job after the
// item in hand.
class SuiviProgression : public QObject {
    Q_OBJECT

public:
    SuiviProgression(QWidget* fenetre, const QString& libelle);

    // For the job to call after each item, from any thread; `libelle`, when
    // given, rewrites the dialog's text at each step from the counts.
    workflow::Progression fonction(std::function<QString(std::size_t, std::size_t)> libelle = {});
    // For a job that waits on something else than its items (a server), to
    // ask from any thread: false once the user has clicked "Annuler".
    std::function<bool()> continuer() const;

    // Runs `travail` in a thread of its own and returns when it has ended,
    // the window painted and the dialog answering meanwhile; an error that
    // `travail` throws is thrown again here. Until the dialog shows and blocks
    // the window, the window's clicks and keys are dropped: none may start
    // another job on the data in hand.
    void execute(const std::function<void(const workflow::Progression&)>& travail);

signals:
    void avance(qsizetype faits, qsizetype total, const QString& libelle);

private:
    void montre(qsizetype faits, qsizetype total, const QString& libelle);
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    QWidget* fenetre_;
    QProgressDialog dialogue_;
    std::atomic<bool> annule_{false};
    // A step is on its way to the dialog: the job does not queue another,
    // however fast it goes.
    std::atomic<bool> enRoute_{false};
};
