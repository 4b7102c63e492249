// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagecollecte.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "aide.h"
#include "comptecourrier.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "lignes.h"
#include "pagedepouillement.h"
#include "session.h"
#include "suiviprogression.h"
#include "trousseau/trousseau.h"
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
    LabelEtatCompte = new QLabel(surface());
    LabelEtatCompte->setObjectName(QStringLiteral("LabelEtatCompte"));
    LabelEtatCompte->setWordWrap(true);
    LabelEtatCompte->setTextFormat(Qt::PlainText);
    LabelEtatCompte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelEtatCompte->setContentsMargins(28, 4, 0, 4);
    LabelEtatCompte->setMaximumWidth(compte_->maximumWidth());
    disposition->insertWidget(disposition->indexOf(compte_) + 1, LabelEtatCompte);
    ajouteTrousseau();
    QList<QWidget*> ordre{RadioButtonDossierDisque, RadioButtonCompteImap, DirectoryEditACollecter};
    ordre += ComboBoxDossiersTrouves;
    ordre += compte_->champs();
    ordre += {ButtonOublierMotDePasse, ButtonCollecterCourrier, MemoTri1, MemoTri2};
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    RadioButtonDossierDisque->setChecked(true);
    montreSource();
    connect(RadioButtonCompteImap, &QRadioButton::toggled, this, [this](bool compte) {
        if (compte)
            ditDuTrousseau();
        else
            montreSource();
    });
    // As a mail program keeps an account once it has reached it.
    connect(compte_, &CompteCourrier::dossiersListes, this, [this] {
        (void)compte_->enregistre(fichierCompte(), true);
        formulaireADit_ = true;
        ditDuTrousseau();
    });
    connect(&session(), &Session::dossierAppDataFixe, this, [this] {
        if (compte_->charge(fichierCompte()))
            RadioButtonCompteImap->setChecked(true);
        ditDuTrousseau();
    });
}

void PageCollecte::montreSource()
{
    const bool compte = RadioButtonCompteImap->isChecked();
    Label4->setVisible(!compte);
    DirectoryEditACollecter->setVisible(!compte);
    ComboBoxDossiersTrouves->setVisible(!compte);
    compte_->setVisible(compte);
    LabelEtatCompte->setVisible(compte && !LabelEtatCompte->text().isEmpty());
    trousseau_->setVisible(compte && !LabelTrousseauCompte->text().isEmpty());
}

void PageCollecte::ajouteTrousseau()
{
    trousseau_ = new QWidget(surface());
    auto* rangee = new QHBoxLayout(trousseau_);
    rangee->setContentsMargins(28, 0, 0, 0);
    LabelTrousseauCompte = new QLabel(trousseau_);
    LabelTrousseauCompte->setObjectName(QStringLiteral("LabelTrousseauCompte"));
    LabelTrousseauCompte->setWordWrap(true);
    LabelTrousseauCompte->setTextFormat(Qt::PlainText);
    ButtonOublierMotDePasse = new QPushButton(QString::fromUtf8(workflow::messages::OublierLeMotDePasse), trousseau_);
    ButtonOublierMotDePasse->setObjectName(QStringLiteral("ButtonOublierMotDePasse"));
    ButtonOublierMotDePasse->setAutoDefault(false);
    rangee->addWidget(LabelTrousseauCompte, 1);
    rangee->addWidget(ButtonOublierMotDePasse);
    trousseau_->setMaximumWidth(compte_->maximumWidth());
    disposition->insertWidget(disposition->indexOf(compte_) + 1, trousseau_);
    relie(ButtonOublierMotDePasse, &PageCollecte::oublieLeMotDePasse);
}

// Asked again each time, which costs no prompt: a keyring started since the
// window opened is found when the user acts.
void PageCollecte::ditDuTrousseau()
{
    const bool disponible = trousseau::Disponible();
    const auto compte = compte_->compte();
    const bool garde = disponible && compte && trousseau::MotDePasseEnregistre(workflow::CleDuCompte(*compte));
    if (!disponible && !formulaireADit_)
        LabelTrousseauCompte->setText(QString::fromStdString(workflow::messages::TrousseauIndisponible()));
    else if (garde)
        LabelTrousseauCompte->setText(
            QString::fromStdString(workflow::messages::MotDePasseDansLeTrousseau(workflow::CleDuCompte(*compte))));
    else
        LabelTrousseauCompte->clear();
    ButtonOublierMotDePasse->setVisible(garde);
    montreSource();
}

void PageCollecte::oublieLeMotDePasse()
{
    const auto compte = compte_->compte();
    if (!compte)
        return;
    const std::string cle = workflow::CleDuCompte(*compte);
    if (trousseau::EffaceMotDePasse(cle) == trousseau::Etat::Indisponible)
        throw std::runtime_error(workflow::messages::TrousseauIndisponible());
    ditDuTrousseau();
    emit session().confirmation(QString::fromStdString(workflow::messages::MotDePasseOublie(cle)));
}

QWidget* PageCollecte::controleDArrivee() const
{
    return LabelEtatCompte->text().isEmpty() ? nullptr : LabelEtatCompte;
}

void PageCollecte::ditDuCompte(const QString& texte)
{
    LabelEtatCompte->setText(texte);
    // It takes the focus only while it has something to say.
    LabelEtatCompte->setTextInteractionFlags(
        texte.isEmpty() ? Qt::TextSelectableByMouse : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LabelEtatCompte->setFocusPolicy(texte.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    montreSource();
}

void PageCollecte::echecDuCompte(const std::vector<std::string>& lignes, const std::string& pourquoi)
{
    ditDuCompte(QString::fromStdString(pourquoi));
    ditDuTrousseau();
    emit session().rapport(Lignes(lignes));
    signaleEchec();
    session().montre(staticMetaObject);
}

std::string PageCollecte::fichierCompte() const
{
    return CompteCourrier::FichierReglages(session().dossierAppData());
}

void PageCollecte::ButtonCollecterCourrierClick()
{
    ditDuTrousseau();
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
        return echecDuCompte({workflow::messages::CompteIncomplet()}, workflow::messages::CompteIncomplet());
    const std::string corrigible = session().dossierCorrigible().toStdString();
    const CompteCourrier::MotDePasse motDePasse = compte_->motDePasse(*compte);
    formulaireADit_ = true;
    if (!motDePasse.motDePasse)
        return echecDuCompte(
            {workflow::messages::DebutCollecteServeur(compte->dossier, workflow::CleDuCompte(*compte), corrigible),
                motDePasse.erreur},
            motDePasse.erreur);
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
    if (resultat.issue == workflow::IssueCollecte::Impossible && !resultat.lignes.empty())
        return echecDuCompte(resultat.lignes, resultat.lignes.back());
    compte_->motDePasseAccepte(*compte);
    ditDuCompte({});
    ditDuTrousseau();
    rapporte(resultat.lignes, resultat.dossiersReponses);
}

void PageCollecte::rapporte(const std::vector<std::string>& lignes, const std::set<std::string>& dossiersReponses)
{
    emit session().rapport(Lignes(lignes));
    if (dossiersReponses.size() == 1)
        emit session().dossierCollecte(QString::fromStdString(*dossiersReponses.begin()));
    session().montre(PageDepouillement::staticMetaObject);
}
