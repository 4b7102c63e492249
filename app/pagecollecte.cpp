// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecollecte.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <atomic>
#include <cstdint>

#include "aide.h"
#include "comptecourrier.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "lignes.h"
#include "pagedepouillement.h"
#include "session.h"
#include "suiviprogression.h"
#include "workflow/collecte.h"
#include "workflow/collecte_serveur.h"
#include "workflow/messages.h"
#include "workflow/messages_serveur.h"

namespace {

constexpr int HauteurChoix = 24;

}  // namespace

PageCollecte::PageCollecte(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetImportation"), parent)
{
    setupUi(surface());
    ajouteChoixDeSource();
    AfficheAides({MemoTri1, MemoTri2});
    relie(ButtonCollecterCourrier, &PageCollecte::ButtonCollecterCourrierClick);
    connect(&session, &Session::racinesChoisies, this,
        [this](const QString& reponses) { DirectoryEditACollecter->setRootDir(reponses); });
    connect(ComboBoxDossiersTrouves, &ComboDossiersTrouves::dossierChoisi, DirectoryEditACollecter,
        &TDirectoryEdit::setDirectory);
}

// The choice between the folder on the disk and the mail account, and the
// account's form in the place of the folder's field: one of the two shows.
void PageCollecte::ajouteChoixDeSource()
{
    RadioButtonDossierDisque = new QRadioButton(QStringLiteral("Dossier du dis&que"), surface());
    RadioButtonDossierDisque->setObjectName(QStringLiteral("RadioButtonDossierDisque"));
    RadioButtonCompteImap = new QRadioButton(QStringLiteral("Compte de messagerie (&IMAP)"), surface());
    RadioButtonCompteImap->setObjectName(QStringLiteral("RadioButtonCompteImap"));
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(RadioButtonDossierDisque);
    groupe->addButton(RadioButtonCompteImap);
    // The choice heads the page: nothing that it shows or hides below can
    // move it, nor the help above the folder's field.
    auto* choix = new QWidget(surface());
    choix->setFixedHeight(HauteurChoix);
    auto* rangee = new QHBoxLayout(choix);
    rangee->setContentsMargins(14, 0, 0, 0);
    rangee->addWidget(RadioButtonDossierDisque);
    rangee->addSpacing(24);
    rangee->addWidget(RadioButtonCompteImap);
    rangee->addStretch();
    compte_ = new CompteCourrier(surface());
    compte_->setObjectName(QStringLiteral("CompteCourrier"));
    disposition->insertWidget(1, choix);
    disposition->insertWidget(disposition->indexOf(groupeDossierACollecter) + 1, compte_);
    QList<QWidget*> ordre{RadioButtonDossierDisque, RadioButtonCompteImap, DirectoryEditACollecter};
    ordre += ComboBoxDossiersTrouves;
    ordre += compte_->champs();
    ordre += {ButtonCollecterCourrier, MemoTri1, MemoTri2};
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    RadioButtonDossierDisque->setChecked(true);
    montreSource();
    connect(RadioButtonCompteImap, &QRadioButton::toggled, this, &PageCollecte::montreSource);
    // As a mail program keeps an account once it has reached it.
    connect(
        compte_, &CompteCourrier::dossiersListes, this, [this] { (void)compte_->enregistre(fichierCompte(), true); });
    connect(&session(), &Session::dossierAppDataFixe, this, [this] {
        if (compte_->charge(fichierCompte()))
            RadioButtonCompteImap->setChecked(true);
    });
}

void PageCollecte::montreSource()
{
    const bool compte = RadioButtonCompteImap->isChecked();
    Label4->setVisible(!compte);
    DirectoryEditACollecter->setVisible(!compte);
    ComboBoxDossiersTrouves->setVisible(!compte);
    compte_->setVisible(compte);
}

std::string PageCollecte::fichierCompte() const
{
    return CompteCourrier::FichierReglages(session().dossierAppData());
}

void PageCollecte::ButtonCollecterCourrierClick()
{
    // The source chosen last is the one the next start shows.
    const bool compte = RadioButtonCompteImap->isChecked();
    if (compte || esd::FichierExiste(fichierCompte()))
        (void)compte_->enregistre(fichierCompte(), compte);
    if (compte)
        collecteDuCompte();
    else
        collecteDuDisque();
}

void PageCollecte::collecteDuDisque()
{
    const std::string courrier = DirectoryEditACollecter->directory().toStdString();
    const std::string corrigible = session().dossierCorrigible().toStdString();
    workflow::ResultatCollecte resultat;
    SuiviProgression(window(), QStringLiteral("Collecte du courrier…"))
        .execute([&](const workflow::Progression& progression) {
            resultat = workflow::Collecte(courrier, corrigible, progression);
        });
    rapporte(resultat.lignes, resultat.dossiersReponses);
}

void PageCollecte::collecteDuCompte()
{
    const auto compte = compte_->compte();
    if (!compte)
        return rapporte({workflow::messages::CompteIncomplet()});
    const std::string corrigible = session().dossierCorrigible().toStdString();
    const CompteCourrier::MotDePasse motDePasse = compte_->motDePasse(*compte);
    if (!motDePasse.motDePasse)
        return rapporte(
            {workflow::messages::DebutCollecteServeur(compte->dossier, workflow::CleDuCompte(*compte), corrigible),
                motDePasse.erreur});
    workflow::ResultatCollecteServeur resultat;
    SuiviProgression suivi(window(), QStringLiteral("Connexion au serveur…"));
    // Set by the download's thread just before each step it tells.
    std::atomic<std::uint64_t> octetsRecus{0};
    std::atomic<std::uint64_t> octetsAttendus{0};
    const workflow::Progression telechargement = suivi.fonction([&](std::size_t faits, std::size_t total) {
        return QString::fromStdString(workflow::messages::Telechargement(faits, total, octetsRecus, octetsAttendus));
    });
    const workflow::Progression collecte
        = suivi.fonction([](std::size_t, std::size_t) { return QStringLiteral("Collecte du courrier…"); });
    workflow::OptionsServeur options = compte_->options();
    options.continuer = suivi.continuer();
    options.octets = [&](std::uint64_t recus, std::uint64_t attendus) {
        octetsRecus = recus;
        octetsAttendus = attendus;
    };
    suivi.execute([&](const workflow::Progression&) {
        resultat
            = workflow::CollecteServeur(*compte, *motDePasse.motDePasse, corrigible, options, telechargement, collecte);
    });
    rapporte(resultat.lignes, resultat.dossiersReponses);
}

void PageCollecte::rapporte(const std::vector<std::string>& lignes, const std::set<std::string>& dossiersReponses)
{
    emit session().rapport(Lignes(lignes));
    if (dossiersReponses.size() == 1)
        emit session().dossierCollecte(QString::fromStdString(*dossiersReponses.begin()));
    session().montre(PageDepouillement::staticMetaObject);
}
