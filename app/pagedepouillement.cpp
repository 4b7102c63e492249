// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagedepouillement.h"

#include <QTextCursor>

#include <utility>

#include "aide.h"
#include "lignes.h"
#include "pagetableau.h"
#include "session.h"
#include "suiviprogression.h"
#include "workflow/depouillement.h"

PageDepouillement::PageDepouillement(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetDepouillement"), parent)
{
    setupUi(surface());
    AfficheAides({MemoDepouillement});
    relie(ButtonDepouiller, &PageDepouillement::ButtonDepouillerClick);
    connect(&session, &Session::rapport, this, &PageDepouillement::rapporte);
    connect(&session, &Session::dossierCollecte, DirectoryEditADepouiller, &TDirectoryEdit::setDirectory);
    connect(&session, &Session::racinesChoisies, this,
        [this](const QString&, const QString& corrigible) { DirectoryEditADepouiller->setRootDir(corrigible); });
}

void PageDepouillement::rapporte(const QStringList& lignes)
{
    for (const QString& ligne : lignes)
        MemoDepouillement->appendPlainText(ligne);
    // The newest line in sight, whatever the user scrolled to before.
    MemoDepouillement->moveCursor(QTextCursor::End);
    MemoDepouillement->ensureCursorVisible();
}

void PageDepouillement::ButtonDepouillerClick()
{
    const std::string dossier = DirectoryEditADepouiller->directory().toStdString();
    // A tally that cannot run leaves the table in hand.
    if (const auto raison = workflow::DepouillementImpossible(dossier)) {
        rapporte({QString::fromStdString(*raison)});
        emit session().echec();
        return;
    }
    if (!session().quitteCorrection())
        return;
    // The job's own table until it is done: meanwhile the grid shows the
    // table in hand.
    workflow::TableauDepouillement tableau;
    std::vector<std::string> lignes;
    SuiviProgression(window(), QStringLiteral("Dépouillement…")).execute([&](const workflow::Progression& progression) {
        lignes = workflow::Depouille(tableau, dossier, progression).lignes;
    });
    session().modele().reconstruit([&] { session().tableau() = std::move(tableau); });
    rapporte(Lignes(lignes));
    emit session().tableauRemplace();
    session().montre(PageTableau::staticMetaObject);
}
