// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecorrection.h"

#include <QTextBlock>

#include "aide.h"
#include "pagetableau.h"
#include "session.h"

namespace {

// The editor's lines exactly as they stand: QPlainTextEdit::toPlainText()
// would turn no-break spaces into plain ones.
QString LignesEditeur(const QPlainTextEdit* memo)
{
    QStringList lignes;
    for (QTextBlock bloc = memo->document()->begin(); bloc.isValid(); bloc = bloc.next())
        lignes.append(bloc.text());
    return lignes.join(u'\n');
}

}  // namespace

PageCorrection::PageCorrection(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetCorrection"), parent)
{
    setupUi(surface());
    AfficheAides({MemoAideCorrections});
    relie(ButtonEnregistrerCorrection, &PageCorrection::ButtonEnregistrerCorrectionClick);
    relie(ButtonAbandonnerCorrection, &PageCorrection::ButtonAbandonnerCorrectionClick);
    connect(&session, &Session::correctionOuverte, MemoCorrigible, &QPlainTextEdit::setPlainText);
}

void PageCorrection::ButtonEnregistrerCorrectionClick()
{
    workflow::Correction& correction = session().correction();
    correction.enregistre(session().tableau(), LignesEditeur(MemoCorrigible).toStdString());
    session().modele().actualiseLigne(*correction.ligne());
    emit session().ligneCorrigee(*correction.ligne());
    session().montre(PageTableau::staticMetaObject);
    correction.renomme(session().tableau());
}

void PageCorrection::ButtonAbandonnerCorrectionClick()
{
    session().montre(PageTableau::staticMetaObject);
}
