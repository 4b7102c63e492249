// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

#include "esd/configuration.h"
#include "esd/fichier.h"
#include "fenetremanuel.h"
#include "pageapropos.h"
#include "pagecollecte.h"
#include "pagecorrection.h"
#include "pagedepouillement.h"
#include "pagedossiers.h"
#include "page.h"
#include "pageexportation.h"
#include "pagequestionnaire.h"
#include "pageresultats.h"
#include "pagetableau.h"
#include "rapporterreur.h"
#include "reprise.h"
#include "workflow/messages.h"

namespace {

// Where the window opens when the screen has room for it there.
constexpr QPoint PositionFenetre(2, 77);
// Room left for the title bar and borders that the window manager adds
// around the window, whose size is known only once the window is shown.
constexpr QSize CadreFenetre(16, 48);

// A tab's caption with the letter of its Alt key: the page's number, else
// the first letter of its last word ("À propos": Alt+P), which no button of
// the pages takes.
QString TitreDOnglet(QString titre)
{
    const qsizetype lettre = titre.front().isDigit() ? 0 : titre.lastIndexOf(u' ') + 1;
    return titre.insert(lettre, u'&');
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), compteReponses_(new QLabel(this))
{
    setObjectName(QStringLiteral("Form1"));
    setupUi(this);
    // Read out before the tab in front.
    PageControlPrincipal->setAccessibleName(QStringLiteral("Pages de Talvorin"));
    // Every page in sight, however large the text: on a narrow screen or at
    // a high resolution, captions are cut rather than some tabs hidden
    // behind scroll arrows.
    PageControlPrincipal->setUsesScrollButtons(false);
    PageControlPrincipal->setElideMode(Qt::ElideRight);
    auto* dossiers = ajoute<PageDossiers>();
    ajoute<PageQuestionnaire>();
    ajoute<PageCollecte>();
    ajoute<PageDepouillement>();
    ajoute<PageTableau>();
    ajoute<PageCorrection>();
    ajoute<PageExportation>();
    ajoute<PageResultats>();
    ajoute<PageAPropos>();
    FenetreManuel::installe(*this, *PageControlPrincipal);

    connect(&session_, &Session::pageDemandee, this, [this](const QMetaObject* page) {
        pageSuivante_ = QString::fromLatin1(page->className());
        montre(page);
    });
    connect(&session_, &Session::confirmation, statusBar(),
        [this](const QString& message) { statusBar()->showMessage(message); });
    connect(&session_, &Session::echec, statusBar(), &QStatusBar::clearMessage);
    // A confirmation speaks of the page where it was given: on another page
    // it would read as the outcome of what the user does there.
    connect(PageControlPrincipal, &QTabWidget::currentChanged, statusBar(), &QStatusBar::clearMessage);
    connect(&session_, &Session::tableauRemplace, this, &TForm1::afficheCompteReponses);
    // The table's answer count stays in sight on every page.
    compteReponses_->setObjectName(QStringLiteral("LabelCompteReponses"));
    statusBar()->addPermanentWidget(compteReponses_);
    afficheCompteReponses();
    tientDansLEcran();
    FormCreate(*dossiers);
}

template <class P> P* TForm1::ajoute()
{
    auto* page = new P(session_, PageControlPrincipal);
    page->disposeControles();
    const int onglet = PageControlPrincipal->addTab(page, TitreDOnglet(page->titre()));
    // Cut to fit, the caption reads whole when pointed at.
    PageControlPrincipal->setTabToolTip(onglet, page->titre());
    return page;
}

void TForm1::montre(const QMetaObject* page)
{
    for (int index = 0; index < PageControlPrincipal->count(); ++index) {
        auto* candidate = static_cast<Page*>(PageControlPrincipal->widget(index));
        if (candidate->metaObject() != page)
            continue;
        PageControlPrincipal->setCurrentIndex(index);
        if (QWidget* controle = candidate->controleDArrivee())
            controle->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::closeEvent(QCloseEvent* evenement)
{
    bool quittee = false;
    RapporteErreurs(this, [&] { quittee = session_.quitteCorrection(); });
    if (!quittee) {
        evenement->ignore();
        return;
    }
    gardeReprise();
    evenement->accept();
}

void TForm1::gardeReprise() const
{
    Reprise reprise;
    for (int index = 0; index < PageControlPrincipal->count(); ++index)
        static_cast<const Page*>(PageControlPrincipal->widget(index))->gardeEtat(reprise);
    // An answer being corrected is not taken back: its row in the table is
    // where the correction starts again.
    const bool correction = pageSuivante_ == QString::fromLatin1(PageCorrection::staticMetaObject.className());
    reprise.fixe("page", correction ? QString::fromLatin1(PageTableau::staticMetaObject.className()) : pageSuivante_);
    // Nothing to say when it cannot be written: the next start opens as a
    // first one would.
    (void)reprise.ecris(Reprise::Fichier(session_.dossierAppData()));
}

void TForm1::reprend()
{
    const Reprise reprise = Reprise::Lis(Reprise::Fichier(session_.dossierAppData()));
    for (int index = 0; index < PageControlPrincipal->count(); ++index)
        static_cast<Page*>(PageControlPrincipal->widget(index))->reprendEtat(reprise);
    pageSuivante_ = reprise.valeur("page");
    for (int index = 0; index < PageControlPrincipal->count(); ++index) {
        const QMetaObject* page = PageControlPrincipal->widget(index)->metaObject();
        if (pageSuivante_ == QString::fromLatin1(page->className()))
            montre(page);
    }
}

void TForm1::afficheCompteReponses()
{
    compteReponses_->setText(
        QString::fromStdString(workflow::messages::ReponsesDansLeTableau(session_.tableau().nbLignes() - 1)));
}

void TForm1::tientDansLEcran()
{
    const QRect ecran = screen()->availableGeometry();
    const QSize place = ecran.size() - CadreFenetre;
    // The status bar comes below the pages' own height.
    resize(QSize(width(), height() + statusBar()->sizeHint().height()).boundedTo(place));
    // At its usual position when the window fits there, else as near to it
    // as the screen allows.
    const auto borne
        = [](int position, int debut, int libre) { return std::clamp(position, debut, debut + std::max(libre, 0)); };
    move(borne(PositionFenetre.x(), ecran.left(), place.width() - width()),
        borne(PositionFenetre.y(), ecran.top(), place.height() - height()));
}

void TForm1::FormCreate(PageDossiers& dossiers)
{
    montre(&PageQuestionnaire::staticMetaObject);
    std::string dossier = esd::DossierConfiguration(QCoreApplication::applicationFilePath().toStdString());
    // A folder that cannot be created shows later as preferences that cannot
    // be opened or saved.
    esd::CreeDossierManquant(dossier);
    session_.fixeDossierAppData(std::move(dossier));
    if (dossiers.chargePreferences())
        reprend();
    else
        montre(&PageDossiers::staticMetaObject);
}
