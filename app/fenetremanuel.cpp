// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenetremanuel.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "workflow/messages.h"

namespace {

constexpr const char* Sommaire = "index.html";

// The manual's file for each page of the window, by the page's object name.
QString SectionDeLaPage(const QString& page)
{
    static const QHash<QString, QString> sections{
        {QStringLiteral("TabSheetDossiers"), QStringLiteral("dossiers.html")},
        {QStringLiteral("TabSheetQuestionnaire"), QStringLiteral("questionnaire.html")},
        {QStringLiteral("TabSheetImportation"), QStringLiteral("collecte.html")},
        {QStringLiteral("TabSheetDepouillement"), QStringLiteral("depouillement.html")},
        {QStringLiteral("TabSheetTableau"), QStringLiteral("tableau.html")},
        {QStringLiteral("TabSheetCorrection"), QStringLiteral("corrections.html")},
        {QStringLiteral("TabSheetExportation"), QStringLiteral("exportation.html")},
        {QStringLiteral("TabSheetResultats"), QStringLiteral("resultats.html")},
    };
    return sections.value(page, QString::fromLatin1(Sommaire));
}

// Where the manual may be, the installed place first.
QStringList DossiersPossibles()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" TALVORIN_MANUEL_INSTALLE)),
        QStringLiteral(TALVORIN_MANUEL_SOURCE)};
}

}  // namespace

FenetreManuel::FenetreManuel(QWidget* parent) : QDialog(parent), navigateur_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("FenetreManuel"));
    setWindowTitle(QStringLiteral("Manuel de Talvorin"));
    navigateur_->setObjectName(QStringLiteral("NavigateurManuel"));
    // Links out of the manual (a web address) go to the desktop's browser.
    navigateur_->setOpenExternalLinks(true);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fermer"));
    auto* precedent = boutons->addButton(QStringLiteral("&Précédent"), QDialogButtonBox::ActionRole);
    auto* sommaire = boutons->addButton(QStringLiteral("&Sommaire"), QDialogButtonBox::ActionRole);
    precedent->setEnabled(false);
    connect(navigateur_, &QTextBrowser::backwardAvailable, precedent, &QWidget::setEnabled);
    connect(precedent, &QPushButton::clicked, navigateur_, &QTextBrowser::backward);
    connect(sommaire, &QPushButton::clicked, navigateur_, &QTextBrowser::home);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(navigateur_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(navigateur_->documentTitle()); });
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(navigateur_);
    disposition->addWidget(boutons);
    resize(1000, 700);
}

QString FenetreManuel::dossier()
{
    for (const QString& dossier : DossiersPossibles()) {
        if (QFileInfo::exists(dossier + QLatin1Char('/') + QString::fromLatin1(Sommaire)))
            return dossier;
    }
    return {};
}

void FenetreManuel::ouvre(const QString& page)
{
    const QString racine = dossier();
    if (racine.isEmpty()) {
        navigateur_->setPlainText(QString::fromStdString(
            workflow::messages::ManuelIntrouvable(DossiersPossibles().join(QStringLiteral(" ; ")).toStdString())));
    } else {
        // The summary first, so that "Sommaire" leads back to it.
        navigateur_->setSource(QUrl::fromLocalFile(racine + QLatin1Char('/') + QString::fromLatin1(Sommaire)));
        navigateur_->clearHistory();
        navigateur_->setSource(QUrl::fromLocalFile(racine + QLatin1Char('/') + SectionDeLaPage(page)));
    }
    show();
    raise();
    activateWindow();
}

void FenetreManuel::installe(QWidget& fenetre, QTabWidget& pages)
{
    auto* manuel = new FenetreManuel(&fenetre);
    const auto ouvreLaPage = [manuel, &pages] { manuel->ouvre(pages.currentWidget()->objectName()); };
    auto* touche = new QShortcut(QKeySequence::HelpContents, &fenetre);
    QObject::connect(touche, &QShortcut::activated, manuel, ouvreLaPage);
    auto* bouton = new QToolButton(&pages);
    bouton->setObjectName(QStringLiteral("ButtonAide"));
    bouton->setText(QStringLiteral("Aide"));
    bouton->setToolTip(QStringLiteral("Ouvre le manuel à la page en cours (F1)"));
    bouton->setAutoRaise(true);
    QObject::connect(bouton, &QToolButton::clicked, manuel, ouvreLaPage);
    pages.setCornerWidget(bouton, Qt::TopRightCorner);
}
