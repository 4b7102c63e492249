// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pagecorrection.h"

// "6. Corrections": the text of the answer opened from the table, to
// correct and save into its file and its row.
class PageCorrection : public Page, private Ui_PageCorrection {
    Q_OBJECT

public:
    PageCorrection(Session& session, QWidget* parent);

    QWidget* controleDArrivee() const override { return MemoCorrigible; }

private:
    void ButtonEnregistrerCorrectionClick();
    void ButtonAbandonnerCorrectionClick();
    void montreReponse(const QString& texte);
    // Whether the editor holds changes that were neither saved nor given up.
    bool modifiee() const;
    // See Session::quitteCorrection.
    bool quitteCorrection();

    // The editor's text as last opened, saved or given up.
    QString texteConnu_;
};
