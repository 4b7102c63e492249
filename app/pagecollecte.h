// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "page.h"
#include "ui_pagecollecte.h"

// "3. Collecte du courrier": files the replies of a mail folder into the
// working folder.
class PageCollecte : public Page, private Ui_PageCollecte {
    Q_OBJECT

public:
    PageCollecte(Session& session, QWidget* parent);

private:
    void ButtonCollecterCourrierClick();
    // The mail folders of this computer are looked for when the page first
    // shows, not before: most runs never open it.
    void showEvent(QShowEvent* evenement) override;
    void afficheDossiersTrouves();
    void choisitDossierTrouve(int index);

    bool dossiersCherches_ = false;
};
