// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform1.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "aide.h"
#include "defilement.h"
#include "modeletableau.h"
#include "suiviprogression.h"
#include "rapporterreur.h"
#include "esd/configuration.h"
#include "esd/fichier.h"
#include "workflow/collecte.h"
#include "workflow/depouillement.h"
#include "workflow/exportation.h"
#include "workflow/messages.h"
#include "workflow/formats_export.h"

namespace {

// Where the layout puts the window.
constexpr QPoint PositionFenetre(2, 77);
// Room left for the title bar and borders that the window manager adds
// around the window, whose size is known only once the window is shown.
constexpr QSize CadreFenetre(16, 48);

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

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), modele_(new ModeleTableau(tableau_, this))
{
    setObjectName(QStringLiteral("Form1"));
    setupUi(this);
    ajusteAffichage();
    StringGridDepouillement->setModel(modele_);
    chargeAides();
    relieGestionnaires();
    FormCreate();
}

void TForm1::ajusteAffichage()
{
    // The layout's label widths were measured with another font: each label
    // takes the width of its text, so that none is cut short.
    for (QLabel* etiquette : {Label1, Label2, Label3, Label4, Label5})
        etiquette->adjustSize();
    LabelVersion->setText(
        QStringLiteral("Talvorin " TALVORIN_VERSION ", logiciel libre sous licence GNU GPL version 3 ou ultérieure"));
    // The table's answer count stays in sight on every page.
    compteReponses_ = new QLabel(this);
    compteReponses_->setObjectName(QStringLiteral("LabelCompteReponses"));
    statusBar()->addPermanentWidget(compteReponses_);
    afficheCompteReponses();
    remplitFormats();
    faitDefilerLesPages();
    tientDansLEcran();
}

void TForm1::afficheCompteReponses()
{
    compteReponses_->setText(
        QString::fromStdString(workflow::messages::ReponsesDansLeTableau(tableau_.nbLignes() - 1)));
}

void TForm1::confirme(const std::string& message)
{
    statusBar()->showMessage(QString::fromStdString(message));
}

void TForm1::faitDefilerLesPages()
{
    // The page control keeps its margins when the window is made smaller,
    // and each page scrolls when it has less room than its controls need.
    const QRect pages = PageControlPrincipal->geometry();
    auto* disposition = new QVBoxLayout(centralwidget);
    disposition->setContentsMargins(
        pages.left(), pages.top(), width() - pages.right() - 1, height() - pages.bottom() - 1);
    disposition->addWidget(PageControlPrincipal);
    for (int page = 0; page < PageControlPrincipal->count(); ++page)
        RendDefilable(PageControlPrincipal->widget(page));
}

void TForm1::tientDansLEcran()
{
    const QRect ecran = screen()->availableGeometry();
    const QSize place = ecran.size() - CadreFenetre;
    // The status bar comes below the pages' own height.
    resize(QSize(width(), height() + statusBar()->sizeHint().height()).boundedTo(place));
    // At the layout's position when the window fits there, else as near to it
    // as the screen allows.
    const auto borne
        = [](int position, int debut, int libre) { return std::clamp(position, debut, debut + std::max(libre, 0)); };
    move(borne(PositionFenetre.x(), ecran.left(), place.width() - width()),
        borne(PositionFenetre.y(), ecran.top(), place.height() - height()));
}

void TForm1::remplitFormats()
{
    QStringList extensions;
    for (const workflow::FormatExport& format : workflow::FormatsExport()) {
        ComboBoxFormats->addItem(
            QString::fromUtf8(format.libelle.data(), static_cast<qsizetype>(format.libelle.size())));
        const QString filtre
            = u'*' + QString::fromUtf8(format.extension.data(), static_cast<qsizetype>(format.extension.size()));
        if (!extensions.contains(filtre))
            extensions.append(filtre);
    }
    ComboBoxFormats->setCurrentIndex(workflow::IndexFormat(workflow::Format::CsvPointVirgule));
    FileNameEditTableau->setFilter(extensions.join(QStringLiteral(";;")));
}

void TForm1::chargeAides()
{
    for (QPlainTextEdit* memo :
        {MemoDossiers, MemoQuestionnaire, MemoTri1, MemoTri2, MemoDepouillement, MemoAideCorrections, MemoAPropos})
        memo->setPlainText(TexteAide(memo->objectName()));
}

void TForm1::relieGestionnaires()
{
    const std::pair<QPushButton*, void (TForm1::*)()> gestionnaires[] = {
        {ButtonEnregistrerCheminsDossiers, &TForm1::ButtonEnregistrerCheminsDossiersClick},
        {ButtonCollecterCourrier, &TForm1::ButtonCollecterCourrierClick},
        {ButtonDepouiller, &TForm1::ButtonDepouillerClick},
        {ButtonVersCorrigible, &TForm1::ButtonVersCorrigibleClick},
        {ButtonEnregistrerCorrection, &TForm1::ButtonEnregistrerCorrectionClick},
        {ButtonAbandonnerCorrection, &TForm1::ButtonAbandonnerCorrectionClick},
        {ButtonExporter, &TForm1::ButtonExporterClick},
        {ButtonEnregistrerTableau, &TForm1::ButtonEnregistrerTableauClick},
    };
    for (const auto& [bouton, gestionnaire] : gestionnaires) {
        connect(bouton, &QPushButton::clicked, this, [this, gestionnaire = gestionnaire] {
            RapporteErreurs(this, [this, gestionnaire] { (this->*gestionnaire)(); });
        });
    }
    // As in any table, a double-click or Enter on a row opens it.
    connect(StringGridDepouillement, &QAbstractItemView::doubleClicked, this, &TForm1::ouvreLigneCourante);
    StringGridDepouillement->installEventFilter(this);
}

void TForm1::ouvreLigneCourante()
{
    RapporteErreurs(this, [this] { ButtonVersCorrigibleClick(); });
}

bool TForm1::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == StringGridDepouillement && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            ouvreLigneCourante();
            return true;
        }
    }
    return QMainWindow::eventFilter(objet, evenement);
}

void TForm1::FormCreate()
{
    PageControlPrincipal->setCurrentWidget(TabSheetQuestionnaire);
    DossierAppData = esd::DossierConfiguration(QCoreApplication::applicationFilePath().toStdString());
    // A folder that cannot be created shows later as preferences that cannot
    // be opened or saved.
    if (!esd::DossierExiste(DossierAppData))
        esd::CreeDossier(DossierAppData);
    if (!chargePreferences())
        PageControlPrincipal->setCurrentWidget(TabSheetDossiers);
}

void TForm1::ButtonCollecterCourrierClick()
{
    SuiviProgression suivi(this, QStringLiteral("Collecte du courrier…"));
    const auto lignes = workflow::Collecte(DirectoryEditACollecter->directory().toStdString(),
        DirectoryEditCorrigible->directory().toStdString(), suivi.fonction());
    for (const std::string& ligne : lignes)
        MemoDepouillement->appendPlainText(QString::fromStdString(ligne));
    PageControlPrincipal->setCurrentWidget(TabSheetDepouillement);
}

void TForm1::ButtonDepouillerClick()
{
    SuiviProgression suivi(this, QStringLiteral("Dépouillement…"));
    std::vector<std::string> lignes;
    modele_->reconstruit([&] {
        lignes = workflow::Depouille(tableau_, DirectoryEditADepouiller->directory().toStdString(), suivi.fonction());
    });
    for (const std::string& ligne : lignes)
        MemoDepouillement->appendPlainText(QString::fromStdString(ligne));
    afficheCompteReponses();
    selectionnePremiereReponse();
    PageControlPrincipal->setCurrentWidget(TabSheetTableau);
}

void TForm1::selectionnePremiereReponse()
{
    if (modele_->rowCount() > 0) {
        StringGridDepouillement->selectionModel()->setCurrentIndex(
            modele_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

int TForm1::ligneSel() const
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

void TForm1::ButtonVersCorrigibleClick()
{
    MemoCorrigible->setPlainText(QString::fromStdString(correction_.ouvre(tableau_, ligneSel())));
    PageControlPrincipal->setCurrentWidget(TabSheetCorrection);
}

void TForm1::ButtonEnregistrerCorrectionClick()
{
    correction_.enregistre(tableau_, LignesEditeur(MemoCorrigible).toStdString());
    modele_->actualiseLigne(*correction_.ligne());
    // Rows stay selected across the columns that the correction may have added.
    QItemSelectionModel* selection = StringGridDepouillement->selectionModel();
    selection->select(selection->selection(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    PageControlPrincipal->setCurrentWidget(TabSheetTableau);
    correction_.renomme(tableau_);
}

void TForm1::ButtonAbandonnerCorrectionClick()
{
    PageControlPrincipal->setCurrentWidget(TabSheetTableau);
}

void TForm1::ButtonExporterClick()
{
    PageControlPrincipal->setCurrentWidget(TabSheetExportation);
}

int TForm1::indexFormat() const
{
    // The box is editable: a text typed over the item shown selects no item,
    // and a typed text equal to an item selects that one.
    return ComboBoxFormats->findText(ComboBoxFormats->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TForm1::ButtonEnregistrerTableauClick()
{
    const std::string fichier = FileNameEditTableau->fileName().toStdString();
    const int format = indexFormat();
    workflow::ExporteTableau(tableau_, format, fichier);
    // A text typed over the format list chooses no format: nothing was written.
    if (format >= 0)
        confirme(workflow::messages::TableauEnregistre(fichier));
}
