// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include <string>

#include "session.h"
#include "ui_tform1.h"

class QLabel;
class PageDossiers;

// The main window: the pages, one tab each, and the session they share.
// The status bar says how a job went and how many answers the table holds.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The configuration folder, ending with a separator once the window exists.
    const std::string& dossierAppData() const { return session_.dossierAppData(); }

protected:
    // Unsaved correction changes are saved or given up first, as the user
    // chooses; cancelling keeps the window open.
    void closeEvent(QCloseEvent* evenement) override;

private:
    // Adds a page of that class after the others.
    template <class P> P* ajoute();
    void montre(const QMetaObject* page);
    void FormCreate(PageDossiers& dossiers);
    // Shrinks and moves the window into the screen's free area when it does
    // not fit there.
    void tientDansLEcran();
    void afficheCompteReponses();
    // Where the user was: kept when the window closes, taken back at start
    // when the preferences are there.
    void gardeReprise() const;
    void reprend();

    Session session_;
    QLabel* compteReponses_;
    // The page an action brought to the front last: the next start opens on it.
    QString pageSuivante_;
};
