// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

#include <vector>

#include "workflow/dossiers_trouves.h"

class QThread;

// The mail folders that the mail programs of this computer keep, offered in
// a list beside a folder's field. They are looked for when the list first
// shows, not before: most runs never show it. Counting the messages of a
// large mbox takes a while, so the search runs in a thread of its own and
// the list fills when it ends.
class ComboDossiersTrouves : public QComboBox {
    Q_OBJECT

public:
    explicit ComboDossiersTrouves(QWidget* parent = nullptr);
    ~ComboDossiersTrouves() override;

    // Once the list fills, its first folder of sent messages is chosen.
    void prefereLesEnvoyes() { prefereEnvoyes_ = true; }

signals:
    // The path of the folder the user chose, or the one preferred.
    void dossierChoisi(const QString& chemin);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void cherche();
    void affiche();

    QThread* recherche_ = nullptr;
    std::vector<workflow::DossierTrouve> trouves_;
    bool prefereEnvoyes_ = false;
};
