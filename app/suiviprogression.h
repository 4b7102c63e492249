// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProgressDialog>

#include "workflow/progression.h"

// The progress of a long job, told to the user in a window-modal dialog that
// appears only when the job lasts more than half a second; its "Annuler"
// button stops the job.
class SuiviProgression {
public:
    SuiviProgression(QWidget* fenetre, const QString& libelle);

    // For the job to call after each item.
    workflow::Progression fonction();

private:
    QProgressDialog dialogue_;
};
