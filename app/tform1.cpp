#include "tform1.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>

#include <algorithm>
#include <utility>

#include "aide.h"
#include "modeletableau.h"
#include "progression.h"
#include "rapporterreur.h"
#include "esd/lecteur.h"
#include "esd/configuration.h"
#include "esd/fichier.h"
#include "workflow/collecte.h"
#include "workflow/depouillement.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"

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

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), modele_(new ModeleTableau(tableau_, this))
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
    remplitFormats();
    // A format's text is long: show its beginning, which tells them apart.
    const auto montreDebutFormat = [this] { ComboBoxFormats->lineEdit()->setCursorPosition(0); };
    connect(ComboBoxFormats, &QComboBox::currentIndexChanged, this, montreDebutFormat);
    montreDebutFormat();
}

void TForm1::remplitFormats()
{
    QStringList extensions;
    for (const workflow::FormatExport& format : workflow::FormatsExport()) {
        ComboBoxFormats->addItem(QString::fromUtf8(format.libelle.data(), static_cast<qsizetype>(format.libelle.size())));
        const QString filtre = u'*' + QString::fromUtf8(format.extension.data(), static_cast<qsizetype>(format.extension.size()));
        if (!extensions.contains(filtre))
            extensions.append(filtre);
    }
    ComboBoxFormats->setCurrentIndex(workflow::IndexFormat(workflow::Format::CsvPointVirgule));
    FileNameEditTableau->setFilter(extensions.join(QStringLiteral(";;")));
}

void TForm1::chargeAides()
{
    for (QPlainTextEdit* memo : {MemoDossiers, MemoQuestionnaire, MemoTri1, MemoTri2,
                                 MemoDepouillement, MemoAideCorrections, MemoAPropos})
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
    esd::FermeLect();
}

void TForm1::ButtonCollecterCourrierClick()
{
    SuiviProgression suivi(this, QStringLiteral("Collecte du courrier…"));
    const auto lignes = workflow::Collecte(DirectoryEditACollecter->directory().toStdString(),
                                           DirectoryEditCorrigible->directory().toStdString(),
                                           suivi.fonction());
    for (const std::string& ligne : lignes)
        MemoDepouillement->appendPlainText(QString::fromStdString(ligne));
    PageControlPrincipal->setCurrentWidget(TabSheetDepouillement);
}

void TForm1::ButtonDepouillerClick()
{
    SuiviProgression suivi(this, QStringLiteral("Dépouillement…"));
    modele_->reconstruit([&] {
        workflow::Depouille(tableau_, DirectoryEditADepouiller->directory().toStdString(), suivi.fonction());
    });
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
    const QItemSelection selection = StringGridDepouillement->selectionModel()->selection();
    if (selection.isEmpty())
        return 0;
    const auto haut = std::min_element(selection.begin(), selection.end(),
        [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
    return ModeleTableau::LigneTableau(haut->top());
}

void TForm1::ButtonVersCorrigibleClick()
{
    std::string octets = correction_.ouvre(tableau_, ligneSel());
    MemoCorrigible->setPlainText(QString::fromStdString(octets));
    octetsOuverts_ = std::move(octets);
    texteOuvert_ = LignesEditeur(MemoCorrigible);
    PageControlPrincipal->setCurrentWidget(TabSheetCorrection);
}

void TForm1::ButtonEnregistrerCorrectionClick()
{
    const QString texte = LignesEditeur(MemoCorrigible);
    const std::string octets = texte == texteOuvert_
        ? octetsOuverts_
        : QString(texte).replace(u'\n', QStringLiteral("\r\n")).toStdString();
    correction_.enregistre(tableau_, octets);
    modele_->actualiseLigne(*correction_.ligne());
    // Rows stay selected across the columns that the correction may have added.
    QItemSelectionModel* selection = StringGridDepouillement->selectionModel();
    selection->select(selection->selection(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    PageControlPrincipal->setCurrentWidget(TabSheetTableau);
    correction_.renomme();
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
    return ComboBoxFormats->findText(ComboBoxFormats->currentText(),
                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TForm1::ButtonEnregistrerTableauClick()
{
    workflow::ExporteTableau(tableau_, indexFormat(), FileNameEditTableau->fileName().toStdString());
}
