// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "ui_choixquestionnaire.h"
#include "workflow/questionnaires_envoyes.h"

// The choice of the questionnaire message as sent, from a mail folder of the
// disk or of the mail account: the messages of the folder that look like
// the questionnaire of the reference, newest first, with their date, subject
// and number of recipients. Accepted, it gives the recipients of the one
// the user picked.
class ChoixQuestionnaire : public QDialog, private Ui_ChoixQuestionnaire {
    Q_OBJECT

public:
    // `fichierCompte`: the settings of the mail account page 3 collects from.
    ChoixQuestionnaire(const std::string& reference, const std::string& fichierCompte, QWidget* parent);

    // The people asked by the message picked; empty before.
    workflow::ListeInterroges interroges() const;

private:
    void montreSource();
    // The messages of an earlier search are no longer offered.
    void oublie();
    void ButtonChercherQuestionnaireClick();
    void chercheSurLeDisque();
    void chercheDansLeCompte();
    // `lignes`: what the download said, before the outcome of the search.
    void affiche(workflow::RechercheQuestionnaires recherche, const std::string& dossier,
        const std::vector<std::string>& lignes = {});
    // The lines say why there is nothing to offer, or what the search found.
    void signale(const std::vector<std::string>& lignes);
    // `organisateur`: the addresses of the account searched, none on the disk.
    workflow::RechercheQuestionnaires cherche(
        const workflow::SourceCourrier& source, const std::vector<std::string>& organisateur = {});

    std::string reference_;
    std::vector<workflow::QuestionnaireEnvoye> trouves_;
};
