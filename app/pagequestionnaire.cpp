// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagequestionnaire.h"

#include "aide.h"

PageQuestionnaire::PageQuestionnaire(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetQuestionnaire"), parent)
{
    setupUi(surface());
    AfficheAides({MemoQuestionnaire});
}
