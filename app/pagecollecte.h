// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "page.h"
#include "ui_pagecollecte.h"

class CompteCourrier;
class QRadioButton;

// "3. Collecte du courrier": files the replies of a mail folder, on the disk
// or in a mail account, into the working folder.
class PageCollecte : public Page, private Ui_PageCollecte {
    Q_OBJECT

public:
    PageCollecte(Session& session, QWidget* parent);

private:
    void ajouteChoixDeSource();
    void montreSource();
    std::string fichierCompte() const;
    void ButtonCollecterCourrierClick();

    void collecteDuDisque();
    void collecteDuCompte();
    void rapporte(const std::vector<std::string>& lignes);

    QRadioButton* RadioButtonDossierDisque;
    QRadioButton* RadioButtonCompteImap;
    CompteCourrier* compte_;
};
