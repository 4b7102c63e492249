// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagetableau.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "pagecorrection.h"
#include "pageexportation.h"
#include "session.h"
#include "workflow/messages_correction.h"

namespace {

constexpr int LargeurColonneMax = 360;

}  // namespace

PageTableau::PageTableau(Session& session, QWidget* parent) : Page(session, QStringLiteral("TabSheetTableau"), parent)
{
    setupUi(surface());
    StringGridDepouillement->setModel(&session.modele());
    // A click on a column's header sorts the rows by it, a second the other
    // way; a new table comes in its own order.
    StringGridDepouillement->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    StringGridDepouillement->setSortingEnabled(true);
    relie(ButtonVersCorrigible, &PageTableau::ButtonVersCorrigibleClick);
    relie(ButtonExporter, &PageTableau::ButtonExporterClick);
    // As in any table, a double-click or Enter on a row opens it.
    connect(StringGridDepouillement, &QAbstractItemView::doubleClicked, this,
        [this] { lance(&PageTableau::ButtonVersCorrigibleClick); });
    StringGridDepouillement->installEventFilter(this);
    connect(&session, &Session::tableauRemplace, this,
        [this] { StringGridDepouillement->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); });
    connect(&session, &Session::tableauRemplace, this, &PageTableau::ajusteColonnes);
    connect(&session, &Session::tableauRemplace, this, &PageTableau::selectionnePremiereReponse);
    connect(&session, &Session::ligneCorrigee, this, &PageTableau::etendSelection);
    connect(&session, &Session::lignesDesignees, this, &PageTableau::selectionneLignes);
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

void PageTableau::selectionneLignes(const QList<int>& lignesTableau)
{
    const ModeleTableau& modele = session().modele();
    // Runs of following rows make one range each: a large selection stays fast.
    std::vector<int> grille;
    grille.reserve(static_cast<std::size_t>(lignesTableau.size()));
    for (const int ligne : lignesTableau)
        grille.push_back(modele.LigneGrille(ligne));
    std::sort(grille.begin(), grille.end());
    QItemSelection lignes;
    for (std::size_t debut = 0, fin = 0; debut < grille.size(); debut = fin) {
        for (fin = debut + 1; fin < grille.size() && grille[fin] == grille[fin - 1] + 1;)
            ++fin;
        lignes.select(modele.index(grille[debut], 0), modele.index(grille[fin - 1], 0));
    }
    QItemSelectionModel* selection = StringGridDepouillement->selectionModel();
    selection->select(lignes, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!lignesTableau.isEmpty()) {
        const QModelIndex premiere = modele.index(modele.LigneGrille(lignesTableau.front()), 0);
        selection->setCurrentIndex(premiere, QItemSelectionModel::NoUpdate);
        StringGridDepouillement->scrollTo(premiere);
    }
}

int PageTableau::ligneSel() const
{
    const QItemSelectionModel* modele = StringGridDepouillement->selectionModel();
    const QItemSelection selection = modele->selection();
    if (selection.isEmpty()) {
        // A click below the rows empties the selection, yet a row stays current.
        const QModelIndex courante = modele->currentIndex();
        return courante.isValid() ? session().modele().LigneTableau(courante.row()) : 0;
    }
    const auto haut = std::min_element(selection.begin(), selection.end(),
        [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
    return session().modele().LigneTableau(haut->top());
}

void PageTableau::ButtonVersCorrigibleClick()
{
    // Before any answer is tallied, the name of a file that cannot be there
    // would only puzzle: say what comes first.
    if (session().tableau().nbLignes() <= 1)
        throw std::runtime_error(std::string(workflow::messages::TableauSansReponse));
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
