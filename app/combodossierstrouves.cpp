// SPDX-License-Identifier: GPL-3.0-or-later
#include "combodossierstrouves.h"

#include <QThread>

#include "esd/chemins.h"
#include "workflow/messages_dossiers_trouves.h"
#include "workflow/questionnaires_envoyes.h"

// Fills a combo box with the mail folders that a thread finds. The first show calls cherche, which
// puts up a waiting item and starts the thread; when it finishes, affiche reads trouves_ and
// replaces the item. A set recherche_ keeps later shows from searching again. Item 0 is a prompt,
// so choosing it emits nothing.
ComboDossiersTrouves::ComboDossiersTrouves(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            emit dossierChoisi(itemData(index).toString());
    });
}

ComboDossiersTrouves::~ComboDossiersTrouves()
{
    // The thread writes trouves_ through this object, so it must end before the members are
    // destroyed.
    if (recherche_)
        recherche_->wait();
}

void ComboDossiersTrouves::showEvent(QShowEvent* evenement)
{
    QComboBox::showEvent(evenement);
    if (!recherche_)
        cherche();
}

void ComboDossiersTrouves::cherche()
{
    addItem(QString::fromStdString(workflow::messages::RechercheDesDossiers()));
    recherche_ = QThread::create(
        [this, personnel = esd::DossierPersonnel()] { trouves_ = workflow::DossiersTrouves(personnel); });
    recherche_->setParent(this);
    connect(recherche_, &QThread::finished, this, &ComboDossiersTrouves::affiche);
    recherche_->start();
}

void ComboDossiersTrouves::affiche()
{
    // The first item asks for a choice; each other one is a folder, its path
    // as its data.
    clear();
    addItem(QString::fromStdString(
        trouves_.empty() ? workflow::messages::AucunDossierTrouve() : workflow::messages::ChoisissezUnDossierTrouve()));
    int envoyes = -1;
    for (const auto& trouve : trouves_) {
        const QString chemin = QString::fromStdString(trouve.chemin);
        addItem(QString::fromStdString(workflow::messages::DossierTrouve(trouve.noms, trouve.nbMessages)), chemin);
        setItemData(count() - 1, chemin, Qt::ToolTipRole);
        if (envoyes < 0 && !trouve.noms.empty() && workflow::EstDossierDesEnvoyes(trouve.noms.back()))
            envoyes = count() - 1;
    }
    // setCurrentIndex does not emit activated, so the signal is sent by hand. The index is above 0
    // for any real folder, as the prompt holds 0.
    if (prefereEnvoyes_ && envoyes > 0) {
        setCurrentIndex(envoyes);
        emit dossierChoisi(itemData(envoyes).toString());
    }
}
