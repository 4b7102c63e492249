// SPDX-License-Identifier: GPL-3.0-or-later
#include "rapport.h"

#include <QGuiApplication>

#include <exception>
#include <iostream>

#include "affichage.h"
#include "dossier_present.h"
#include "rapport/rapport_pdf.h"
#include "workflow/depouillement.h"
#include "workflow/resultats.h"

using namespace cli;

namespace {

QtMessageHandler gestionnaireQt = nullptr;

// Qt warns when XDG_RUNTIME_DIR is unset, as under cron, and then takes a
// folder of its own; the report needs none, and a nightly job would mail the
// warning every night. Every other message goes on as before.
void TaitLeDossierDExecution(QtMsgType genre, const QMessageLogContext& contexte, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    gestionnaireQt(genre, contexte, message);
}

}  // namespace

int Rapport(const std::string& dossier, const std::string& fichier, rapport::Adresses adresses)
{
    if (!DossierPresent(dossier))
        return SortieErreur;
    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, dossier);
    // The fonts come through a Qt application, which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nom[] = "talvorin-cli";
    char* argv[] = {nom, nullptr};
    gestionnaireQt = qInstallMessageHandler(TaitLeDossierDExecution);
    const QGuiApplication application(argc, argv);
    try {
        rapport::EcritRapportPdf(workflow::CalculeResultats(tableau), fichier, adresses);
    } catch (const std::exception& erreur) {
        std::cerr << Echappe(erreur.what()) << '\n';
        return SortieErreur;
    }
    return SortieReussie;
}
