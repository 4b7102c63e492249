// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageresultats.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHorizontalBarSeries>
#include <QMessageBox>
#include <QThread>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "barresauclavier.h"
#include "choixquestionnaire.h"
#include "comptecourrier.h"
#include "esd/chemins.h"
#include "esd/nettoyage.h"
#include "graduation.h"
#include "lienmessagerie.h"
#include "pagetableau.h"
#include "rapport/rapport_pdf.h"
#include "session.h"
#include "workflow/interroges.h"
#include "workflow/messages_resultats.h"
#include "workflow/rappel.h"
#include "comptecourrier.h"
#include "envoiquestionnaire.h"

namespace {

QString Texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The height a bar of the chart takes, with the space above and below, at
// ease; and the room its answer needs beyond the height of its text, below
// which the chart writes "…" instead of the answer.
constexpr int HauteurBarre = 28;
constexpr int MargeEtiquette = 12;
// The chart's margins and its axis of the counts, below the bars.
constexpr int MargesGraphique = 56;
// Marks on the axis of the counts, at most, besides the one at 0.
constexpr int MarquesMax = 5;

}  // namespace

PageResultats::PageResultats(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetResultats"), parent)
{
    setupUi(surface());
    ChartViewValeurs->setRenderHint(QPainter::Antialiasing);
    ChartViewValeurs->hide();
    clavier_ = new BarresAuClavier(ChartViewValeurs);
    // Between the questions and their answers, as on the screen.
    setTabOrder(ListeQuestions, ChartViewValeurs);
    setTabOrder(ChartViewValeurs, ListeReponses);
    // A question without a list of answers keeps its figures at the top.
    detailQuestion->addStretch(1);
    // The chart grows first, until its bars are at ease; the list of answers,
    // which scrolls, takes the rest.
    detailQuestion->setStretchFactor(ChartViewValeurs, 1000 * 1000);
    detailQuestion->setStretchFactor(ListeReponses, 1000);
    ListeReponses->setModel(&reponses_);
    // The answers are read and copied, one or many lines at once.
    auto* copier = new QAction(QStringLiteral("Copier"), ListeReponses);
    copier->setShortcut(QKeySequence::Copy);
    copier->setShortcutContext(Qt::WidgetShortcut);
    ListeReponses->addAction(copier);
    ListeReponses->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copier, &QAction::triggered, this, [this] {
        QModelIndexList lignes = ListeReponses->selectionModel()->selectedRows();
        std::sort(lignes.begin(), lignes.end());
        QStringList textes;
        for (const QModelIndex& ligne : lignes)
            textes.append(ligne.data().toString());
        QGuiApplication::clipboard()->setText(textes.join(u'\n'));
    });
    connect(ListeQuestions, &QListWidget::currentRowChanged, this, &PageResultats::afficheQuestion);
    connect(ListeReponses, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        designe({lignesDesReponses_[static_cast<std::size_t>(index.row())]}, false);
    });
    connect(ListeReponses, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        designe({lignesDesReponses_[static_cast<std::size_t>(index.row())]}, true);
    });
    relie(ButtonGarderAdresses, &PageResultats::ButtonGarderAdressesClick);
    relie(ButtonChoisirListe, &PageResultats::ButtonChoisirListeClick);
    relie(ButtonChoisirMessage, &PageResultats::ButtonChoisirMessageClick);
    relie(ButtonCopierAdresses, &PageResultats::ButtonCopierAdressesClick);
    relie(ButtonEcrireRappel, &PageResultats::ButtonEcrireRappelClick);
    relie(ButtonEnvoyerRappel, &PageResultats::ButtonEnvoyerRappelClick);
    relie(ButtonExporterRapport, &PageResultats::ButtonExporterRapportClick);
    connect(&session, &Session::tableauRemplace, this, [this] {
        illisibles_.clear();
        // Another reference's addresses must not be kept under this one.
        MemoAdresses->clear();
        montreLaListe_ = true;
        calcule();
    });
    connect(&session, &Session::ligneCorrigee, this, &PageResultats::calcule);
    affiche(nullptr);
}

PageResultats::~PageResultats()
{
    if (calcul_)
        calcul_->wait();
}

void PageResultats::calcule()
{
    if (calcul_) {
        aRecalculer_ = true;
        return;
    }
    // No folder tallied yet: nothing to sum up, and nowhere to keep a list.
    if (session().tableau().dossier().empty()) {
        affiche(nullptr);
        return;
    }
    auto copie = std::make_shared<const workflow::TableauDepouillement>(session().tableau());
    auto resultats = std::make_shared<workflow::Resultats>();
    auto erreur = std::make_shared<std::string>();
    calcul_ = QThread::create([copie, resultats, erreur] {
        try {
            *resultats = workflow::CalculeResultats(*copie);
        } catch (const std::exception& e) {
            *erreur = e.what();
        }
    });
    // Owned by the page, so that a computation still running when the window
    // closes is waited for and then freed with it.
    calcul_->setParent(this);
    connect(calcul_, &QThread::finished, this, [this, resultats, erreur] {
        calcul_->deleteLater();
        calcul_ = nullptr;
        if (std::exchange(aRecalculer_, false)) {
            calcule();
            return;
        }
        if (!erreur->empty())
            QMessageBox::warning(window(), window()->windowTitle(), Texte(*erreur));
        affiche(erreur->empty() ? resultats : nullptr);
    });
    calcul_->start();
}

void PageResultats::affiche(std::shared_ptr<const workflow::Resultats> resultats)
{
    resultats_ = std::move(resultats);
    const int question = ListeQuestions->currentRow();
    ListeQuestions->clear();
    ButtonGarderAdresses->setEnabled(resultats_ != nullptr);
    ButtonChoisirListe->setEnabled(resultats_ != nullptr);
    ButtonChoisirMessage->setEnabled(resultats_ != nullptr);
    ButtonExporterRapport->setEnabled(resultats_ != nullptr);
    CheckAdressesRapport->setEnabled(resultats_ != nullptr);
    if (std::exchange(montreLaListe_, false) || !resultats_)
        afficheListe();
    if (!resultats_) {
        LabelResume->setText(QString::fromUtf8(workflow::messages::SansTableau));
        afficheQuestion(-1);
        afficheParticipation();
        return;
    }
    LabelResume->setText(Texte(workflow::messages::TitreRapport(resultats_->reference) + " : "
        + workflow::messages::NombreDeReponses(resultats_->reponses)));
    for (const workflow::SyntheseChamp& champ : resultats_->champs)
        ListeQuestions->addItem(Texte(champ.libelle));
    // After a correction, the question looked at stays in sight.
    ListeQuestions->setCurrentRow(std::clamp(question, 0, ListeQuestions->count() - 1));
    afficheParticipation();
}

void PageResultats::afficheQuestion(int index)
{
    QStringList lignes;
    lignesDesReponses_.clear();
    if (!resultats_ || index < 0 || index >= static_cast<int>(resultats_->champs.size())) {
        LabelQuestion->clear();
        LabelFigures->clear();
        ChartViewValeurs->hide();
        reponses_.setStringList(lignes);
        return;
    }
    const workflow::SyntheseChamp& champ = resultats_->champs[static_cast<std::size_t>(index)];
    LabelQuestion->setText(Texte(champ.libelle));
    std::string figures = workflow::messages::ReponsesEtVides(champ.reponses, champ.vides);
    if (const auto& s = champ.statistiques) {
        figures += "\n"
            + workflow::messages::Figures(workflow::NombreAffiche(s->somme), workflow::NombreAffiche(s->moyenne),
                workflow::NombreAffiche(s->minimum), workflow::NombreAffiche(s->maximum));
    }
    if (!champ.nonComptees.empty())
        figures += "\n" + workflow::messages::HorsDesChiffres(champ.nonComptees.size());
    LabelFigures->setText(Texte(figures));
    afficheGraphique(champ);
    for (const workflow::NombreAVerifier& nombre : champ.aVerifier) {
        lignes.append(Texte(workflow::messages::AVerifier(
            nombre.reponse.expediteur, nombre.reponse.texte, workflow::NombreAffiche(nombre.valeur))));
        lignesDesReponses_.push_back(nombre.reponse.ligne);
    }
    for (const workflow::ReponseCitee& reponse : champ.nonComptees) {
        lignes.append(Texte(workflow::messages::NonComptee(reponse.expediteur, reponse.texte)));
        lignesDesReponses_.push_back(reponse.ligne);
    }
    for (const workflow::ReponseCitee& texte : champ.textes) {
        lignes.append(Texte(workflow::messages::ReponseDe(texte.expediteur, texte.texte)));
        lignesDesReponses_.push_back(texte.ligne);
    }
    reponses_.setStringList(lignes);
    ListeReponses->setVisible(!lignes.isEmpty());
}

void PageResultats::afficheGraphique(const workflow::SyntheseChamp& champ)
{
    ChartViewValeurs->setVisible(!champ.valeurs.empty());
    if (champ.valeurs.empty())
        return;
    auto* graphique = new QChart;
    auto* barres = new QBarSet(QString());
    QStringList categories;
    std::vector<std::string> textes;
    // The bars go upwards: the most frequent answer, first, ends on top.
    for (auto valeur = champ.valeurs.rbegin(); valeur != champ.valeurs.rend(); ++valeur) {
        categories.append(Texte(valeur->texte));
        textes.push_back(valeur->texte);
        barres->append(static_cast<qreal>(valeur->nombre));
    }
    auto* serie = new QHorizontalBarSeries;
    serie->append(barres);
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value"));
    serie->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    barres->setLabelColor(Qt::white);
    barres->setColor(QColor::fromRgb(rapport::CouleurBarres));
    graphique->addSeries(serie);
    auto* axeReponses = new QBarCategoryAxis;
    axeReponses->append(categories);
    graphique->addAxis(axeReponses, Qt::AlignLeft);
    serie->attachAxis(axeReponses);
    auto* axeNombres = new QValueAxis;
    axeNombres->setLabelFormat(QStringLiteral("%d"));
    // Counts are whole numbers, and so are the marks of their axis: a
    // count of 1 does not read "0  0,2  0,4 …" rounded to "0 0 0 … 1".
    const auto plusGrand = static_cast<qreal>(champ.valeurs.front().nombre);
    const qreal pas = PasDeGraduation(plusGrand, MarquesMax);
    axeNombres->setRange(0, pas * std::ceil(plusGrand / pas));
    axeNombres->setTickType(QValueAxis::TicksDynamic);
    axeNombres->setTickAnchor(0);
    axeNombres->setTickInterval(pas);
    graphique->addAxis(axeNombres, Qt::AlignBottom);
    serie->attachAxis(axeNombres);
    graphique->legend()->hide();
    // Narrow margins leave the height to the bars.
    graphique->setMargins(QMargins(6, 6, 6, 6));
    coloreGraphique(*graphique);
    clavier_->suit(barres, categories);
    // Gone with the bars when the chart changes.
    connect(clavier_, &BarresAuClavier::barreChoisie, barres, [this, colonne = champ.colonne, textes](int barre) {
        designe(
            workflow::LignesDeLaValeur(session().tableau(), colonne, textes[static_cast<std::size_t>(barre)]), true);
    });
    // A lone bar gets the room of two: in less, the chart cuts its answer to "…".
    const int nombreBarres = std::max(static_cast<int>(champ.valeurs.size()), 2);
    const int hauteurMin = QFontMetrics(axeReponses->labelsFont()).height() + MargeEtiquette;
    ChartViewValeurs->setMinimumHeight(MargesGraphique + hauteurMin * nombreBarres);
    ChartViewValeurs->setMaximumHeight(MargesGraphique + std::max(HauteurBarre, hauteurMin) * nombreBarres);
    QChart* ancien = ChartViewValeurs->chart();
    ChartViewValeurs->setChart(graphique);
    delete ancien;
}

void PageResultats::coloreGraphique(QChart& graphique) const
{
    const QPalette& couleurs = palette();
    graphique.setBackgroundBrush(couleurs.brush(QPalette::Base));
    graphique.setBackgroundPen(QPen(couleurs.color(QPalette::Mid)));
    for (QAbstractAxis* axe : graphique.axes()) {
        axe->setLabelsBrush(couleurs.brush(QPalette::Text));
        axe->setLinePenColor(couleurs.color(QPalette::Mid));
        axe->setGridLineColor(couleurs.color(QPalette::Midlight));
    }
}

void PageResultats::changeEvent(QEvent* evenement)
{
    Page::changeEvent(evenement);
    if (evenement->type() == QEvent::PaletteChange && ChartViewValeurs->chart())
        coloreGraphique(*ChartViewValeurs->chart());
}

void PageResultats::afficheListe()
{
    QStringList adresses;
    if (resultats_ && resultats_->interroges) {
        for (const std::string& adresse : resultats_->interroges->adresses)
            adresses.append(Texte(adresse));
    }
    MemoAdresses->setPlainText(adresses.join(u'\n'));
}

void PageResultats::afficheParticipation()
{
    ListeSansReponse->clear();
    const workflow::Participation* participation
        = resultats_ && resultats_->participation ? &*resultats_->participation : nullptr;
    LabelParticipation->setText(participation
            ? Texte(workflow::messages::ReponsesSurInterroges(participation->repondants, participation->interroges))
            : resultats_ ? Texte(workflow::messages::ListeAGarder)
                         : QString());
    ButtonCopierAdresses->setEnabled(participation && !participation->sansReponse.empty());
    ButtonEcrireRappel->setEnabled(participation && !participation->sansReponse.empty());
    ButtonEnvoyerRappel->setEnabled(participation && !participation->sansReponse.empty());
    if (participation) {
        for (const std::string& adresse : participation->sansReponse)
            ListeSansReponse->addItem(Texte(workflow::messages::SansReponse(adresse)));
        for (const std::string& expediteur : participation->horsListe)
            ListeSansReponse->addItem(Texte(workflow::messages::HorsListe(expediteur)));
    }
    for (const std::string& ligne : illisibles_)
        ListeSansReponse->addItem(Texte(ligne));
}

void PageResultats::designe(const std::vector<int>& lignes, bool montrer)
{
    emit session().lignesDesignees(QList<int>(lignes.begin(), lignes.end()));
    if (montrer)
        session().montre(PageTableau::staticMetaObject);
}

void PageResultats::garde(const workflow::ListeInterroges& liste)
{
    illisibles_ = liste.illisibles;
    afficheParticipation();
    if (liste.adresses.empty())
        return;
    const std::string& dossier = session().tableau().dossier();
    if (workflow::EnregistreInterroges(dossier, liste) != esd::ResultatEcriture::Ecrit)
        throw std::runtime_error(workflow::messages::ListeNonGardee(dossier));
    emit session().confirmation(Texte(workflow::messages::ListeGardee(liste.adresses.size())));
    montreLaListe_ = true;
    calcule();
}

void PageResultats::ButtonGarderAdressesClick()
{
    const workflow::ListeInterroges liste = workflow::InterrogesDuTexte(MemoAdresses->toPlainText().toStdString());
    garde(liste);
    if (liste.adresses.empty())
        throw std::runtime_error(workflow::messages::TexteSansAdresse);
}

void PageResultats::ButtonChoisirListeClick()
{
    const QString fichier = QFileDialog::getOpenFileName(window(), ButtonChoisirListe->text().remove(u'&'),
        Texte(session().tableau().dossier()),
        QStringLiteral(
            "Contacts ou message du questionnaire (*.csv *.vcf *.vcard *.eml *.txt);;Tous les fichiers (*)"));
    if (fichier.isEmpty())
        return;
    const workflow::ListeInterroges liste = workflow::InterrogesDuFichier(fichier.toStdString());
    garde(liste);
    if (liste.adresses.empty())
        throw std::runtime_error(workflow::messages::ListeSansAdresse(fichier.toStdString()));
}

// The dialog is window-modal and left to itself: the list is kept once the
// user picked a message.
void PageResultats::ButtonChoisirMessageClick()
{
    auto* choix = new ChoixQuestionnaire(
        resultats_->reference, CompteCourrier::FichierReglages(session().dossierAppData()), window());
    choix->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix, &QDialog::accepted, this, [this, choix] {
        const workflow::ListeInterroges liste = choix->interroges();
        if (!RapporteErreurs(window(), [&] { garde(liste); }))
            signaleEchec();
    });
    choix->open();
}

void PageResultats::ButtonCopierAdressesClick()
{
    const auto& adresses = resultats_->participation->sansReponse;
    QGuiApplication::clipboard()->setText(Texte(workflow::AdressesACopier(adresses)));
    emit session().confirmation(Texte(workflow::messages::AdressesCopiees(adresses.size())));
}

void PageResultats::ButtonEcrireRappelClick()
{
    // Held until the link's fate is known: the results may change meanwhile.
    const std::vector<std::string> adresses = resultats_->participation->sansReponse;
    const std::string lien
        = workflow::LienRappel(adresses, workflow::ObjetDuQuestionnaire(*resultats_->interroges, session().tableau()));
    if (workflow::LienTropLong(lien)) {
        copieLesAdresses(adresses, workflow::messages::LienTropLong);
        return;
    }
    OuvreLienMessagerie(QString::fromLatin1(lien), this,
        [this, adresses] { copieLesAdresses(adresses, workflow::messages::MessagerieIntrouvable); });
}

void PageResultats::copieLesAdresses(const std::vector<std::string>& adresses, const char* explication)
{
    QGuiApplication::clipboard()->setText(Texte(workflow::AdressesACopier(adresses)));
    auto* boite = new QMessageBox(QMessageBox::Information, ButtonEcrireRappel->text().remove(u'&'),
        QString::fromUtf8(explication), QMessageBox::Ok, window());
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->open();
}

// By the account's server, to those who have not answered only.
void PageResultats::ButtonEnvoyerRappelClick()
{
    const workflow::ListeInterroges& interroges = *resultats_->interroges;
    workflow::ListeInterroges sansReponse;
    for (const std::string& adresse : resultats_->participation->sansReponse) {
        const auto place = std::find(interroges.adresses.begin(), interroges.adresses.end(), adresse);
        const auto rang = static_cast<std::size_t>(place - interroges.adresses.begin());
        sansReponse.adresses.push_back(adresse);
        sansReponse.noms.push_back(rang < interroges.noms.size() ? interroges.noms[rang] : std::string());
    }
    EnvoiQuestionnaire envoi(workflow::GenreEnvoi::Rappel, session().tableau().dossier(), sansReponse,
        CompteCourrier::FichierReglages(session().dossierAppData()), window());
    envoi.exec();
}

void PageResultats::ButtonExporterRapportClick()
{
    const QString fichier = QFileDialog::getSaveFileName(window(), ButtonExporterRapport->text().remove(u'&'),
        Texte(esd::JoinsChemin(session().tableau().dossier(), esd::OteCaractIllegaux(resultats_->reference) + ".pdf")),
        QStringLiteral("PDF (*.pdf)"));
    if (fichier.isEmpty())
        return;
    rapport::EcritRapportPdf(*resultats_, fichier.toStdString(),
        CheckAdressesRapport->isChecked() ? rapport::Adresses::Montrees : rapport::Adresses::Omises);
    emit session().confirmation(Texte(workflow::messages::RapportEnregistre(fichier.toStdString())));
}
