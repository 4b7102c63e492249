// SPDX-License-Identifier: GPL-3.0-or-later
#include "suiviprogression.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// The dialog counts in int.
int Echelle(std::size_t nombre)
{
    return static_cast<int>(std::min<std::size_t>(nombre, std::numeric_limits<int>::max()));
}

}  // namespace

SuiviProgression::SuiviProgression(QWidget* fenetre, const QString& libelle)
    : dialogue_(libelle, QStringLiteral("Annuler"), 0, 0, fenetre)
{
    dialogue_.setWindowModality(Qt::WindowModal);
    dialogue_.setMinimumDuration(500);
    dialogue_.setAutoReset(false);
    dialogue_.setAutoClose(false);
}

workflow::Progression SuiviProgression::fonction()
{
    return [this](std::size_t faits, std::size_t total) {
        dialogue_.setMaximum(Echelle(total));
        dialogue_.setValue(Echelle(faits));
        // The window stays painted and the button answers while the job runs.
        // Until the dialog shows and blocks the window, clicks wait their
        // turn: none may start another job on the data in hand.
        QCoreApplication::processEvents(
            dialogue_.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !dialogue_.wasCanceled();
    };
}
