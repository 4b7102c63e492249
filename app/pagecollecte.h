// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "page.h"
#include "ui_pagecollecte.h"
#include "workflow/dossiers_trouves.h"

#include <string>

class CompteCourrier;
class QRadioButton;
class QThread;

// "3. Collecte du courrier": files the replies of a mail folder, on the disk
// or in a mail account, into the working folder.
class PageCollecte : public Page, private Ui_PageCollecte {
    Q_OBJECT

public:
    PageCollecte(Session& session, QWidget* parent);
    ~PageCollecte() override;

private:
    void ajouteChoixDeSource();
    void montreSource();
    std::string fichierCompte() const;
    void ButtonCollecterCourrierClick();
    // The mail folders of this computer are looked for when the page first
    // shows, not before: most runs never open it. Counting the messages of
    // a large mbox takes a while, so the search runs in a thread of its own
    // and the list fills when it ends.
    void showEvent(QShowEvent* evenement) override;
    void chercheDossiers();
    void afficheDossiersTrouves();
    void choisitDossierTrouve(int index);

    QThread* recherche_ = nullptr;
    std::vector<workflow::DossierTrouve> trouves_;

    void collecteDuDisque();
    void collecteDuCompte();
    void rapporte(const std::vector<std::string>& lignes);

    QRadioButton* RadioButtonDossierDisque;
    QRadioButton* RadioButtonCompteImap;
    CompteCourrier* compte_;
};
