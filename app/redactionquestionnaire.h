// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "workflow/questionnaire_redige.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The questionnaire written in the program: reference, subject, greeting,
// introduction, the questions (a label each, a hint, choices) and a closing
// text, shown as the respondents will read it. "Enregistrer" keeps it in the
// reference folder of the working folder; "Envoyer…" sends it.
class RedactionQuestionnaire : public QWidget {
    Q_OBJECT

public:
    // `dossierCorrigible`: the working folder as the first page names it now.
    RedactionQuestionnaire(std::function<QString()> dossierCorrigible, QWidget* parent);

    workflow::QuestionnaireRedige questionnaire() const;
    void fixeQuestionnaire(const workflow::QuestionnaireRedige& questionnaire);
    // The reference's folder in the working folder; empty when either is not
    // named yet.
    std::string dossierReference() const;

signals:
    // "Envoyer…": the questionnaire is saved in that folder.
    void envoiDemande(const QString& dossierReference);

private:
    void metAJour();
    bool enregistre();
    void ajouteQuestion();

    std::function<QString()> dossierCorrigible_;
    QLineEdit* EditReference;
    QLineEdit* EditObjet;
    QLineEdit* EditSalutation;
    QPlainTextEdit* MemoIntroduction;
    QTableWidget* TableQuestions;
    QPlainTextEdit* MemoConclusion;
    QPlainTextEdit* MemoApercu;
    QLabel* LabelDefauts;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonEnvoyer;
};
