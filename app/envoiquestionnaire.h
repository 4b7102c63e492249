// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <string>

#include "workflow/envoi.h"
#include "workflow/interroges.h"

class CompteCourrier;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// Sending the questionnaire of a reference, or a reminder, one message to
// each person: the account and its submission server, the message as the
// first person will read it, a test message to herself, and the sending
// itself once she confirmed the number of people.
class EnvoiQuestionnaire : public QDialog {
    Q_OBJECT

public:
    // `personnes`: the people asked (for a reminder, those who have not
    // answered); `fichierCompte`: the account's settings, as page 3 keeps them.
    EnvoiQuestionnaire(workflow::GenreEnvoi genre, const std::string& dossier, workflow::ListeInterroges personnes,
        const std::string& fichierCompte, QWidget* parent);

private:
    void planifie();
    std::optional<workflow::CompteEnvoi> compte();
    void ButtonEssaiClick();
    void ButtonEnvoyerClick();
    void affiche(const workflow::BilanEnvoi& bilan);

    workflow::GenreEnvoi genre_;
    std::string dossier_;
    workflow::ListeInterroges personnes_;
    workflow::PlanEnvoi plan_;

    QLabel* LabelPlan;
    CompteCourrier* Compte;
    QLineEdit* EditExpediteur;
    QLineEdit* EditServeurEnvoi;
    QSpinBox* SpinPortEnvoi;
    QComboBox* ComboSecuriteEnvoi;
    QPlainTextEdit* MemoTexteRappel = nullptr;
    QPlainTextEdit* MemoApercu;
    QPlainTextEdit* MemoBilan;
    QPushButton* ButtonEssai;
    QPushButton* ButtonEnvoyer;
};
