// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageapropos.h"

#include "aide.h"

PageAPropos::PageAPropos(Session& session, QWidget* parent) : Page(session, QStringLiteral("TabSheetAPropos"), parent)
{
    setupUi(surface());
    AfficheAides({MemoAPropos});
    LabelVersion->setText(
        QStringLiteral("Talvorin " TALVORIN_VERSION ", logiciel libre sous licence GNU GPL version 3 ou ultérieure"));
}
