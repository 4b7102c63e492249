// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>

#include "modeletableau.h"
#include "workflow/correction.h"
#include "workflow/tableau.h"

// What the pages of the window share: the tally table as the grid shows it,
// the answer being corrected, the folders chosen on the first page; and the
// signals by which a page tells the others what it did, so that no page
// reaches into another one's controls.
class Session : public QObject {
    Q_OBJECT

public:
    explicit Session(QObject* parent = nullptr);

    workflow::TableauDepouillement& tableau() { return tableau_; }
    ModeleTableau& modele() { return modele_; }
    workflow::Correction& correction() { return correction_; }

    // The configuration folder, ending with a separator.
    const std::string& dossierAppData() const { return dossierAppData_; }
    void fixeDossierAppData(std::string dossier)
    {
        dossierAppData_ = std::move(dossier);
        emit dossierAppDataFixe();
    }

    // The working folder as its field on the first page reads now.
    const QString& dossierCorrigible() const { return dossierCorrigible_; }
    void fixeDossierCorrigible(const QString& dossier) { dossierCorrigible_ = dossier; }

    // Asks the window to show the page of that class.
    void montre(const QMetaObject& page) { emit pageDemandee(&page); }

    // Before the answer being corrected gives way (another answer opened, a
    // new tally, the window closed): true when it may, once the user chose
    // to save or not to save its unsaved changes; false when the user
    // cancelled. A save that fails throws.
    bool quitteCorrection() { return !gardeCorrection_ || gardeCorrection_(); }
    void fixeGardeCorrection(std::function<bool()> garde) { gardeCorrection_ = std::move(garde); }

signals:
    void pageDemandee(const QMetaObject* page);
    // A job went well: the status bar says so.
    void confirmation(const QString& message);
    // A job failed and said why where it reports: the status bar no longer
    // shows an earlier success.
    void echec();
    // Lines for the messages area of the tally page.
    void rapport(const QStringList& lignes);
    // A collection filed its answers in this one reference folder: the
    // folder to tally next.
    void dossierCollecte(const QString& dossier);
    // A tally replaced the whole table.
    void tableauRemplace();
    // A correction rewrote row `ligneTableau`.
    void ligneCorrigee(int ligneTableau);
    // An answer was opened for correction; `texte` is its file's text.
    void correctionOuverte(const QString& texte);
    // Rows of the table (1 and on) to select on the table's page.
    void lignesDesignees(const QList<int>& lignesTableau);
    // Where the folder browsers of the collection and the tally start.
    void racinesChoisies(const QString& reponses, const QString& corrigible);
    // The configuration folder is known: pages read their settings from it.
    void dossierAppDataFixe();

private:
    workflow::TableauDepouillement tableau_;
    ModeleTableau modele_;
    workflow::Correction correction_;
    std::string dossierAppData_;
    QString dossierCorrigible_;
    std::function<bool()> gardeCorrection_;
};
