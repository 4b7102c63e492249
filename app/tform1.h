// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include <string>

#include "ui_tform1.h"
#include "workflow/correction.h"
#include "workflow/tableau.h"

class ModeleTableau;
class QLabel;
class QPushButton;

// The main window: eight pages, each job started by one of its buttons.
// Its controls are the fields of the layout it is built from.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The configuration folder, ending with a separator once the window exists.
    const std::string& dossierAppData() const { return DossierAppData; }
    const workflow::TableauDepouillement& tableau() const { return tableau_; }

private:
    void FormCreate();
    void ButtonEnregistrerCheminsDossiersClick();
    void ButtonCollecterCourrierClick();
    void ButtonDepouillerClick();
    void ButtonVersCorrigibleClick();
    void ButtonEnregistrerCorrectionClick();
    void ButtonAbandonnerCorrectionClick();
    void ButtonExporterClick();
    void ButtonEnregistrerTableauClick();
    void ouvreLigneCourante();
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    void ajusteAffichage();
    void faitDefilerLesPages();
    // Shrinks and moves the window into the screen's free area when it does
    // not fit there.
    void tientDansLEcran();
    // The export formats' list and the file browser's filter, from the one
    // table of formats.
    void remplitFormats();
    void relieGestionnaires();
    void chargeAides();
    // Fills the page-1 fields and the browse roots from the preferences file;
    // false when it could not be opened.
    bool chargePreferences();
    std::string cheminPreferences() const;
    // The uppermost selected row of the table; the current row when none is
    // selected; its header row when there is no current row either.
    int ligneSel() const;
    void selectionnePremiereReponse();
    int indexFormat() const;
    void afficheCompteReponses();
    // Says in the status bar that a job went well.
    void confirme(const std::string& message);

    std::string DossierAppData;
    workflow::TableauDepouillement tableau_;
    ModeleTableau* modele_;
    QLabel* compteReponses_ = nullptr;
    workflow::Correction correction_;
};
