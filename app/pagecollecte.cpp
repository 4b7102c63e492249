// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecollecte.h"

#include <QThread>

#include "aide.h"
#include "esd/chemins.h"
#include "lignes.h"
#include "pagedepouillement.h"
#include "session.h"
#include "suiviprogression.h"
#include "workflow/collecte.h"
#include "workflow/messages_dossiers_trouves.h"

PageCollecte::PageCollecte(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetImportation"), parent)
{
    setupUi(surface());
    AfficheAides({MemoTri1, MemoTri2});
    relie(ButtonCollecterCourrier, &PageCollecte::ButtonCollecterCourrierClick);
    connect(&session, &Session::racinesChoisies, this,
        [this](const QString& reponses) { DirectoryEditACollecter->setRootDir(reponses); });
    connect(ComboBoxDossiersTrouves, &QComboBox::activated, this, &PageCollecte::choisitDossierTrouve);
}

PageCollecte::~PageCollecte()
{
    if (recherche_)
        recherche_->wait();
}

void PageCollecte::showEvent(QShowEvent* evenement)
{
    Page::showEvent(evenement);
    if (!recherche_)
        chercheDossiers();
}

void PageCollecte::chercheDossiers()
{
    ComboBoxDossiersTrouves->addItem(QString::fromStdString(workflow::messages::RechercheDesDossiers()));
    recherche_ = QThread::create(
        [this, personnel = esd::DossierPersonnel()] { trouves_ = workflow::DossiersTrouves(personnel); });
    recherche_->setParent(this);
    connect(recherche_, &QThread::finished, this, &PageCollecte::afficheDossiersTrouves);
    recherche_->start();
}

void PageCollecte::afficheDossiersTrouves()
{
    // The first item asks for a choice; each other one is a folder, its path
    // as its data.
    ComboBoxDossiersTrouves->clear();
    ComboBoxDossiersTrouves->addItem(QString::fromStdString(
        trouves_.empty() ? workflow::messages::AucunDossierTrouve() : workflow::messages::ChoisissezUnDossierTrouve()));
    for (const auto& trouve : trouves_) {
        const QString chemin = QString::fromStdString(trouve.chemin);
        ComboBoxDossiersTrouves->addItem(
            QString::fromStdString(workflow::messages::DossierTrouve(trouve.noms, trouve.nbMessages)), chemin);
        ComboBoxDossiersTrouves->setItemData(ComboBoxDossiersTrouves->count() - 1, chemin, Qt::ToolTipRole);
    }
}

void PageCollecte::choisitDossierTrouve(int index)
{
    if (index > 0)
        DirectoryEditACollecter->setDirectory(ComboBoxDossiersTrouves->itemData(index).toString());
}

void PageCollecte::ButtonCollecterCourrierClick()
{
    const std::string courrier = DirectoryEditACollecter->directory().toStdString();
    const std::string corrigible = session().dossierCorrigible().toStdString();
    std::vector<std::string> lignes;
    SuiviProgression(window(), QStringLiteral("Collecte du courrier…"))
        .execute([&](const workflow::Progression& progression) {
            lignes = workflow::Collecte(courrier, corrigible, progression).lignes;
        });
    emit session().rapport(Lignes(lignes));
    session().montre(PageDepouillement::staticMetaObject);
}
