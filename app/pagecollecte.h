// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>
#include <vector>

#include "page.h"
#include "ui_pagecollecte.h"

class CompteCourrier;
class QLabel;
class QPushButton;
class QRadioButton;

// "3. Collecte du courrier": files the replies of a mail folder, on the disk
// or in a mail account, into the working folder.
class PageCollecte : public Page, private Ui_PageCollecte {
    Q_OBJECT

public:
    PageCollecte(Session& session, QWidget* parent);

    // Why the account's collection failed, read first, by a screen reader too.
    QWidget* controleDArrivee() const override;

private:
    void ajouteChoixDeSource();
    void montreSource();
    std::string fichierCompte() const;
    void ButtonCollecterCourrierClick();

    void collecteDuDisque();
    void collecteDuCompte();
    // `dossiersReponses`: the reference folders that hold the answers
    // collected; when there is one, it is the folder to tally.
    void rapporte(const std::vector<std::string>& lignes, const std::set<std::string>& dossiersReponses = {});
    // A collection from the account that could not start or could do
    // nothing: `pourquoi` is said beside the account's form, where its
    // settings are mended, as well as in the report of page 4.
    void echecDuCompte(const std::vector<std::string>& lignes, const std::string& pourquoi);
    void ditDuCompte(const QString& texte);
    // Whether passwords can be kept here, told from the start, and whether
    // one is kept for the account, with the way to forget it.
    void ditDuTrousseau();
    void oublieLeMotDePasse();
    void ajouteTrousseau();

    QRadioButton* RadioButtonDossierDisque;
    QRadioButton* RadioButtonCompteImap;
    CompteCourrier* compte_;
    // What the last collection from the account failed on, below its form.
    QLabel* LabelEtatCompte;
    QWidget* trousseau_;
    QLabel* LabelTrousseauCompte;
    QPushButton* ButtonOublierMotDePasse;
    // Once the form has asked for the password, it says itself that no
    // keyring keeps it: the start's notice gives way.
    bool formulaireADit_ = false;
};
