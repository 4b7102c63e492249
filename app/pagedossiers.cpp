// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagedossiers.h"

#include <QLineEdit>

#include "aide.h"
#include "session.h"

// Links the folder fields to the session: any change of the working folder's text, typed or set by
// code, goes to fixeDossierCorrigible(), and a folder picked in the list of those found fills the
// answers' field.
PageDossiers::PageDossiers(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetDossiers"), parent)
{
    setupUi(surface());
    AfficheAides({MemoDossiers});
    relie(ButtonEnregistrerCheminsDossiers, &PageDossiers::ButtonEnregistrerCheminsDossiersClick);
    // The collection files into the working folder the field names now.
    connect(DirectoryEditCorrigible->champ(), &QLineEdit::textChanged, this,
        [this](const QString& dossier) { this->session().fixeDossierCorrigible(dossier); });
    connect(ComboBoxReponsesTrouves, &ComboDossiersTrouves::dossierChoisi, DirectoryEditReponses,
        &TDirectoryEdit::setDirectory);
}
