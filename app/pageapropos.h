// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pageapropos.h"

// "À propos": the program, its version and its licence.
class PageAPropos : public Page, private Ui_PageAPropos {
    Q_OBJECT

public:
    PageAPropos(Session& session, QWidget* parent);
};
