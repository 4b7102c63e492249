// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecollecte.h"

#include "aide.h"
#include "lignes.h"
#include "pagedepouillement.h"
#include "session.h"
#include "suiviprogression.h"
#include "workflow/collecte.h"

PageCollecte::PageCollecte(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetImportation"), parent)
{
    setupUi(surface());
    AfficheAides({MemoTri1, MemoTri2});
    relie(ButtonCollecterCourrier, &PageCollecte::ButtonCollecterCourrierClick);
    connect(&session, &Session::racinesChoisies, this,
        [this](const QString& reponses) { DirectoryEditACollecter->setRootDir(reponses); });
}

void PageCollecte::ButtonCollecterCourrierClick()
{
    const std::string courrier = DirectoryEditACollecter->directory().toStdString();
    const std::string corrigible = session().dossierCorrigible().toStdString();
    std::vector<std::string> lignes;
    SuiviProgression(window(), QStringLiteral("Collecte du courrier…"))
        .execute([&](const workflow::Progression& progression) {
            lignes = workflow::Collecte(courrier, corrigible, progression).lignes;
        });
    emit session().rapport(Lignes(lignes));
    session().montre(PageDepouillement::staticMetaObject);
}
