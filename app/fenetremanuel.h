// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTabWidget;
class QTextBrowser;

// The user's manual, read in a dialog of the window: F1 anywhere in the
// window, or the "Aide" button beside the tabs, opens it at the section of
// the page in front.
class FenetreManuel : public QDialog {
    Q_OBJECT

public:
    explicit FenetreManuel(QWidget* parent);

    // Gives `fenetre` its F1 key and its "Aide" button beside the tabs of
    // `pages`, both opening the manual at the page in front.
    static void installe(QWidget& fenetre, QTabWidget& pages);

    // Shows the section of the window's page of that object name (the
    // summary for a page the manual has no section of).
    void ouvre(const QString& page);

    // The folder holding the manual: the installed one beside the program,
    // else the source tree's when run from the build folder; empty when
    // neither holds it.
    static QString dossier();

private:
    QTextBrowser* navigateur_;
};
