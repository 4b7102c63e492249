// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <string>

#include "support/dossier_temporaire.h"

class QMessageBox;
class QPlainTextEdit;

namespace test {

// A user data folder of the test's own, so that the window's preferences
// never touch the real user's; the one in use before comes back afterwards.
class DonneesUtilisateur {
public:
    DonneesUtilisateur();
    ~DonneesUtilisateur();
    DonneesUtilisateur(const DonneesUtilisateur&) = delete;
    DonneesUtilisateur& operator=(const DonneesUtilisateur&) = delete;
    const DossierTemporaire& dossier() const { return dossier_; }

private:
    QByteArray precedent_;
    DossierTemporaire dossier_;
};

// The control of that name in `fenetre`: tests reach controls by their
// names, whichever page holds them.
template <class Type = QWidget> Type* Controle(const QObject& fenetre, const char* nom)
{
    return fenetre.findChild<Type*>(QString::fromLatin1(nom));
}

// Makes the application about to be created run off screen, on one screen of
// that size, whose configuration is written into `dossier`.
void EcranHorsLigne(const DossierTemporaire& dossier, QSize taille);

// The memo's lines as the user sees them.
QStringList LignesMemo(const QPlainTextEdit* memo);

// The error report on screen, or null.
QMessageBox* BoiteErreur();
void FermeBoitesErreur();

QString Texte(const std::string& octets);

// Answers the question that the window asks next, while it waits for the
// answer, with its button `bouton`; the question's text goes to `question`.
// No button of that text cancels it.
void Repondra(const QString& bouton, QString* question = nullptr);

// One runner per test class; each returns the number of failures.
int LanceTestsFenetre(int argc, char** argv);
int LanceTestsPreferences(int argc, char** argv);
int LanceTestsChamps(int argc, char** argv);
int LanceTestsGestionnaires(int argc, char** argv);
int LanceTestsCliFenetre(int argc, char** argv);
int LanceTestsResultats(int argc, char** argv);
int LanceTestsCompteCourrier(int argc, char** argv);
int LanceTestsAcces(int argc, char** argv);
int LanceTestsCompteOAuth2(int argc, char** argv);
int LanceTestsManuel(int argc, char** argv);
int LanceTestsServeurLent(int argc, char** argv);
int LanceTestsEcran(int argc, char** argv);

}  // namespace test
