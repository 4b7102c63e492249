// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagedepouillement.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTimer>

#include <utility>

#include "aide.h"
#include "lignes.h"
#include "pagetableau.h"
#include "reprise.h"
#include "session.h"
#include "suiviprogression.h"
#include "workflow/depouillement.h"

// Tallies a folder of answer files and puts the resulting table in the session in place of the one
// before. The button and the resumption of a saved state both go through depouille(), which may
// refuse, computes into a table of its own, then swaps that table in and announces it. Reasons for
// refusal, tally lines and the session's own reports all end in one memo through rapporte().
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

QWidget* PageDepouillement::controleDArrivee() const
{
    if (DirectoryEditADepouiller->directory().isEmpty())
        return DirectoryEditADepouiller->champ();
    return ButtonDepouiller;
}

void PageDepouillement::rapporte(const QStringList& lignes)
{
    for (const QString& ligne : lignes)
        MemoDepouillement->appendPlainText(ligne);
    // The newest line in sight, whatever the user scrolled to before.
    MemoDepouillement->moveCursor(QTextCursor::End);
    MemoDepouillement->ensureCursorVisible();
}

void PageDepouillement::gardeEtat(Reprise& reprise) const
{
    reprise.fixe("depouiller", DirectoryEditADepouiller->directory());
    reprise.fixe("tableau", QString::fromStdString(session().tableau().dossier()));
}

void PageDepouillement::reprendEtat(const Reprise& reprise)
{
    DirectoryEditADepouiller->setDirectory(reprise.valeur("depouiller"));
    const std::string tableau = reprise.valeur("tableau").toStdString();
    // Nothing to resume, or a folder that can no longer be tallied: passed over in silence, where
    // depouille() would report it and emit echec().
    if (tableau.empty() || workflow::DepouillementImpossible(tableau))
        return;
    // Once the window shows, with its progress dialog over it.
    QTimer::singleShot(0, this, [this, tableau] {
        // The lambda drops the result of depouille(), so a refusal there does not lead to
        // signaleEchec().
        if (!RapporteErreurs(window(), [&] { depouille(tableau); }))
            signaleEchec();
    });
}

void PageDepouillement::ButtonDepouillerClick()
{
    // On a refusal the page stays in view, with the reason in its memo.
    if (depouille(DirectoryEditADepouiller->directory().toStdString()))
        session().montre(PageTableau::staticMetaObject);
}

bool PageDepouillement::depouille(const std::string& dossier)
{
    // A tally that cannot run leaves the table in hand.
    if (const auto raison = workflow::DepouillementImpossible(dossier)) {
        rapporte({QString::fromStdString(*raison)});
        emit session().echec();
        return false;
    }
    if (!session().quitteCorrection())
        return false;
    // The job's own table until it is done: meanwhile the grid shows the
    // table in hand.
    workflow::TableauDepouillement tableau;
    std::vector<std::string> lignes;
    SuiviProgression(window(), QStringLiteral("Dépouillement…")).execute([&](const workflow::Progression& progression) {
        lignes = workflow::Depouille(tableau, dossier, progression).lignes;
    });
    // Reached only when the tally ended without an exception, so a failed one leaves the old table
    // whole.
    session().modele().reconstruit([&] { session().tableau() = std::move(tableau); });
    rapporte(Lignes(lignes));
    // Emitted after the swap, because the results page copies the session's table as soon as it
    // hears this.
    emit session().tableauRemplace();
    return true;
}
