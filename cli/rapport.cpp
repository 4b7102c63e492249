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
    const QGuiApplication application(argc, argv);
    try {
        rapport::EcritRapportPdf(workflow::CalculeResultats(tableau), fichier, adresses);
    } catch (const std::exception& erreur) {
        std::cerr << Echappe(erreur.what()) << '\n';
        return SortieErreur;
    }
    return SortieReussie;
}
