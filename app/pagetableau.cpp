// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagetableau.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

#include "pagecorrection.h"
#include "pageexportation.h"
#include "session.h"

namespace {

constexpr int LargeurColonneMax = 360;

}  // namespace

PageTableau::PageTableau(Session& session, QWidget* parent) : Page(session, QStringLiteral("TabSheetTableau"), parent)
{
    setupUi(surface());
    StringGridDepouillement->setModel(&session.modele());
    relie(ButtonVersCorrigible, &PageTableau::ButtonVersCorrigibleClick);
    relie(ButtonExporter, &PageTableau::ButtonExporterClick);
    // As in any table, a double-click or Enter on a row opens it.
    connect(StringGridDepouillement, &QAbstractItemView::doubleClicked, this,
        [this] { lance(&PageTableau::ButtonVersCorrigibleClick); });
    StringGridDepouillement->installEventFilter(this);
    connect(&session, &Session::tableauRemplace, this, &PageTableau::ajusteColonnes);
    connect(&session, &Session::tableauRemplace, this, &PageTableau::selectionnePremiereReponse);
    connect(&session, &Session::ligneCorrigee, this, &PageTableau::etendSelection);
}

bool PageTableau::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == StringGridDepouillement && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            lance(&PageTableau::ButtonVersCorrigibleClick);
            return true;
        }
    }
    return Page::eventFilter(objet, evenement);
}

void PageTableau::selectionnePremiereReponse()
{
    const ModeleTableau& modele = session().modele();
    if (modele.rowCount() > 0) {
        StringGridDepouillement->selectionModel()->setCurrentIndex(
            modele.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void PageTableau::ajusteColonnes()
{
    StringGridDepouillement->resizeColumnsToContents();
    QHeaderView* entete = StringGridDepouillement->horizontalHeader();
    for (int colonne = 0; colonne < entete->count(); ++colonne)
        entete->resizeSection(colonne, std::min(entete->sectionSize(colonne), LargeurColonneMax));
}

void PageTableau::etendSelection()
{
    QItemSelectionModel* selection = StringGridDepouillement->selectionModel();
    selection->select(selection->selection(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int PageTableau::ligneSel() const
{
    const QItemSelectionModel* modele = StringGridDepouillement->selectionModel();
    const QItemSelection selection = modele->selection();
    if (selection.isEmpty()) {
        // A click below the rows empties the selection, yet a row stays current.
        const QModelIndex courante = modele->currentIndex();
        return courante.isValid() ? ModeleTableau::LigneTableau(courante.row()) : 0;
    }
    const auto haut = std::min_element(selection.begin(), selection.end(),
        [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
    return ModeleTableau::LigneTableau(haut->top());
}

void PageTableau::ButtonVersCorrigibleClick()
{
    if (!session().quitteCorrection())
        return;
    const std::string texte = session().correction().ouvre(session().tableau(), ligneSel());
    emit session().correctionOuverte(QString::fromStdString(texte));
    session().montre(PageCorrection::staticMetaObject);
}

void PageTableau::ButtonExporterClick()
{
    session().montre(PageExportation::staticMetaObject);
}
