// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecorrection.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>

#include "aide.h"
#include "pagetableau.h"
#include "session.h"
#include "workflow/messages_correction.h"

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
    connect(&session, &Session::correctionOuverte, this, &PageCorrection::montreReponse);
    session.fixeGardeCorrection([this] { return quitteCorrection(); });
}

void PageCorrection::montreReponse(const QString& texte)
{
    MemoCorrigible->setPlainText(texte);
    texteConnu_ = LignesEditeur(MemoCorrigible);
}

bool PageCorrection::modifiee() const
{
    return session().correction().ligne() && LignesEditeur(MemoCorrigible) != texteConnu_;
}

bool PageCorrection::quitteCorrection()
{
    if (!modifiee())
        return true;
    QMessageBox question(QMessageBox::Question, window()->windowTitle(),
        QString::fromUtf8(workflow::messages::ModificationsNonEnregistrees), QMessageBox::NoButton, window());
    QPushButton* enregistrer
        = question.addButton(QString::fromUtf8(workflow::messages::Enregistrer), QMessageBox::AcceptRole);
    QPushButton* abandonner
        = question.addButton(QString::fromUtf8(workflow::messages::NePasEnregistrer), QMessageBox::DestructiveRole);
    question.setEscapeButton(
        question.addButton(QString::fromUtf8(workflow::messages::Annuler), QMessageBox::RejectRole));
    question.setDefaultButton(enregistrer);
    question.exec();
    if (question.clickedButton() == enregistrer)
        ButtonEnregistrerCorrectionClick();
    else if (question.clickedButton() == abandonner)
        texteConnu_ = LignesEditeur(MemoCorrigible);
    else
        return false;
    return true;
}

void PageCorrection::ButtonEnregistrerCorrectionClick()
{
    workflow::Correction& correction = session().correction();
    const QString texte = LignesEditeur(MemoCorrigible);
    correction.enregistre(session().tableau(), texte.toStdString());
    texteConnu_ = texte;
    session().modele().actualiseLigne(*correction.ligne());
    emit session().ligneCorrigee(*correction.ligne());
    session().montre(PageTableau::staticMetaObject);
    correction.renomme(session().tableau());
}

void PageCorrection::ButtonAbandonnerCorrectionClick()
{
    // The editor keeps the text given up, which a save can still write.
    texteConnu_ = LignesEditeur(MemoCorrigible);
    session().montre(PageTableau::staticMetaObject);
}
