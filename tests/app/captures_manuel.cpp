// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the manual's pictures of the window: one PNG per page, after the
// example mail folder has been collected and tallied through the window's
// own buttons, as a user would. Run by scripts/captures-manuel.sh, which
// gives it a screen, a French locale and a user folder of its own.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include "fenetremanuel.h"
#include "outils.h"
#include "tdirectoryedit.h"
#include "tfilenameedit.h"
#include "tform1.h"
#include "traduction.h"

namespace {

void Attends(int millisecondes)
{
    QTest::qWait(millisecondes);
}

bool Enregistre(QWidget& fenetre, const QString& dossier, const char* nom)
{
    Attends(300);
    const QString chemin = dossier + QStringLiteral("/") + QString::fromLatin1(nom) + QStringLiteral(".png");
    if (!fenetre.grab().save(chemin)) {
        std::fprintf(stderr, "captures-manuel : impossible d'écrire %s\n", qPrintable(chemin));
        return false;
    }
    return true;
}

// The control of that name; a control renamed or gone stops the pictures
// with its name, for this program to follow the window.
template <class Type = QWidget> Type* Controle(const QObject& fenetre, const char* nom)
{
    auto* controle = test::Controle<Type>(fenetre, nom);
    if (controle == nullptr) {
        std::fprintf(stderr, "captures-manuel : la fenêtre n'a plus de contrôle %s\n", nom);
        std::exit(1);
    }
    return controle;
}

void Montre(TForm1& Form1, const char* page)
{
    Form1.PageControlPrincipal->setCurrentWidget(Controle(Form1, page));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("Usage : talvorin_captures_manuel DOSSIER_COURRIER DOSSIER_CORRIGIBLE DOSSIER_IMAGES\n", stderr);
        return 2;
    }
    const QString& courrier = arguments[1];
    const QString& corrigible = arguments[2];
    const QString& images = arguments[3];
    TraduitQtEnFrancais();
    TForm1 Form1;
    Form1.show();
    if (!QTest::qWaitForWindowExposed(&Form1))
        return 1;
    bool ecrit = true;

    Montre(Form1, "TabSheetDossiers");
    ecrit &= Enregistre(Form1, images, "dossiers");
    Montre(Form1, "TabSheetQuestionnaire");
    ecrit &= Enregistre(Form1, images, "questionnaire");
    Montre(Form1, "TabSheetImportation");
    Controle<TDirectoryEdit>(Form1, "DirectoryEditACollecter")->setDirectory(courrier);
    ecrit &= Enregistre(Form1, images, "collecte");
    // The account's form, filled as far as a user would before listing its folders.
    Controle<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    // The address first, which fills the rest, as its field's Enter does.
    auto* adresse = Controle<QLineEdit>(Form1, "EditAdresse");
    adresse->setText(QStringLiteral("jeanne.dupont@orange.fr"));
    emit adresse->editingFinished();
    ecrit &= Enregistre(Form1, images, "collecte-compte");
    Controle<QRadioButton>(Form1, "RadioButtonDossierDisque")->click();
    // The collection shows page 4 with the folder it filed into.
    Controle<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    ecrit &= Enregistre(Form1, images, "collecte-rapport");
    Controle<QPushButton>(Form1, "ButtonDepouiller")->click();
    Montre(Form1, "TabSheetDepouillement");
    ecrit &= Enregistre(Form1, images, "depouillement");
    Montre(Form1, "TabSheetTableau");
    auto* grille = Controle<QAbstractItemView>(Form1, "StringGridDepouillement");
    grille->setCurrentIndex(grille->model()->index(1, 1));
    ecrit &= Enregistre(Form1, images, "tableau");
    Controle<QPushButton>(Form1, "ButtonVersCorrigible")->click();
    Montre(Form1, "TabSheetCorrection");
    ecrit &= Enregistre(Form1, images, "corrections");
    Controle<QPushButton>(Form1, "ButtonAbandonnerCorrection")->click();
    Montre(Form1, "TabSheetExportation");
    Controle<TFileNameEdit>(Form1, "FileNameEditTableau")
        ->setFileName(QDir(corrigible).filePath(QStringLiteral("Toulouse 02.xlsx")));
    ecrit &= Enregistre(Form1, images, "exportation");
    Montre(Form1, "TabSheetResultats");
    // The results are computed in a thread of their own.
    auto* questions = Controle<QListWidget>(Form1, "ListeQuestions");
    if (QTest::qWaitFor([questions] { return questions->count() > 1; }, 10000))
        questions->setCurrentRow(1);
    ecrit &= Enregistre(Form1, images, "resultats");

    // The manual itself, opened by F1 on page 3.
    Montre(Form1, "TabSheetImportation");
    // A shortcut of the window answers only while the window is active.
    Form1.activateWindow();
    if (!QTest::qWaitForWindowActive(&Form1))
        return 1;
    QTest::keyClick(&Form1, Qt::Key_F1);
    auto* manuel = Form1.findChild<FenetreManuel*>();
    if (manuel == nullptr || !QTest::qWaitForWindowExposed(manuel))
        return 1;
    ecrit &= Enregistre(*manuel, images, "manuel");
    return ecrit ? 0 : 1;
}
