// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pagedepouillement.h"

// "4. Dépouillement": builds the table from a folder of answer text files;
// its messages area reports the collections and the tallies.
class PageDepouillement : public Page, private Ui_PageDepouillement {
    Q_OBJECT

public:
    PageDepouillement(Session& session, QWidget* parent);

private:
    void ButtonDepouillerClick();
    void rapporte(const QStringList& lignes);
};
