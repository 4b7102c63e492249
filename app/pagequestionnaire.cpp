// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagequestionnaire.h"

#include "aide.h"
#include "comptecourrier.h"
#include "envoiquestionnaire.h"
#include "redactionquestionnaire.h"
#include "session.h"

PageQuestionnaire::PageQuestionnaire(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetQuestionnaire"), parent)
{
    setupUi(surface());
    AfficheAides({MemoQuestionnaire});
    auto* redaction = new RedactionQuestionnaire([this] { return this->session().dossierCorrigible(); }, surface());
    redaction->setObjectName(QStringLiteral("RedactionQuestionnaire"));
    rangee4->insertWidget(rangee4->indexOf(MemoQuestionnaire) + 1, redaction, 100);
    connect(redaction, &RedactionQuestionnaire::envoiDemande, this, &PageQuestionnaire::envoie);
}

void PageQuestionnaire::envoie(const QString& dossierReference)
{
    const std::string dossier = dossierReference.toStdString();
    // The people asked, as page 9 keeps them for the reference.
    const auto liste = workflow::InterrogesEnregistres(dossier);
    EnvoiQuestionnaire envoi(workflow::GenreEnvoi::Questionnaire, dossier, liste.value_or(workflow::ListeInterroges{}),
        CompteCourrier::FichierReglages(session().dossierAppData()), window());
    envoi.exec();
}
