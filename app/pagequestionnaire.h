// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pagequestionnaire.h"

// "2. Questionnaire": how to write a questionnaire that can be tallied, and
// the questionnaire written and sent from the program.
class PageQuestionnaire : public Page, private Ui_PageQuestionnaire {
    Q_OBJECT

public:
    PageQuestionnaire(Session& session, QWidget* parent);

private:
    void envoie(const QString& dossierReference);
};
