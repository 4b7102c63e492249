// SPDX-License-Identifier: GPL-3.0-or-later
#include "envoiquestionnaire.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "comptecourrier.h"
#include "lignes.h"
#include "rapporterreur.h"
#include "suiviprogression.h"
#include "workflow/envoi_fournisseur.h"
#include "workflow/messages_envoi.h"
#include "workflow/messages_serveur.h"

namespace {

QString Texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

EnvoiQuestionnaire::EnvoiQuestionnaire(workflow::GenreEnvoi genre, const std::string& dossier,
    workflow::ListeInterroges personnes, const std::string& fichierCompte, QWidget* parent)
    : QDialog(parent), genre_(genre), dossier_(dossier), personnes_(std::move(personnes))
{
    const bool rappel = genre_ == workflow::GenreEnvoi::Rappel;
    setWindowTitle(rappel ? QStringLiteral("Envoyer un rappel") : QStringLiteral("Envoyer le questionnaire"));
    auto* disposition = new QVBoxLayout(this);
    LabelPlan = new QLabel(this);
    LabelPlan->setObjectName(QStringLiteral("LabelPlan"));
    LabelPlan->setWordWrap(true);
    disposition->addWidget(LabelPlan);

    Compte = new CompteCourrier(this);
    Compte->setObjectName(QStringLiteral("CompteEnvoi"));
    Compte->charge(fichierCompte);
    Compte->fixeDossier(QStringLiteral("Sent"));
    disposition->addWidget(Compte);

    auto* formulaire = new QFormLayout;
    EditExpediteur = new QLineEdit(this);
    EditExpediteur->setObjectName(QStringLiteral("EditExpediteur"));
    EditExpediteur->setPlaceholderText(QStringLiteral("Votre nom <votre.adresse@exemple.fr>"));
    EditServeurEnvoi = new QLineEdit(this);
    EditServeurEnvoi->setObjectName(QStringLiteral("EditServeurEnvoi"));
    EditServeurEnvoi->setPlaceholderText(QStringLiteral("le serveur du compte"));
    SpinPortEnvoi = new QSpinBox(this);
    SpinPortEnvoi->setObjectName(QStringLiteral("SpinPortEnvoi"));
    SpinPortEnvoi->setRange(1, 65535);
    SpinPortEnvoi->setValue(465);
    ComboSecuriteEnvoi = new QComboBox(this);
    ComboSecuriteEnvoi->setObjectName(QStringLiteral("ComboSecuriteEnvoi"));
    ComboSecuriteEnvoi->addItems({QStringLiteral("TLS dès la connexion (465)"), QStringLiteral("STARTTLS (587)")});
    connect(ComboSecuriteEnvoi, &QComboBox::currentIndexChanged, this,
        [this](int index) { SpinPortEnvoi->setValue(index == 0 ? 465 : 587); });
    formulaire->addRow(QStringLiteral("E&xpéditeur :"), EditExpediteur);
    formulaire->addRow(QStringLiteral("Serveur d'en&voi :"), EditServeurEnvoi);
    formulaire->addRow(QStringLiteral("P&ort d'envoi :"), SpinPortEnvoi);
    formulaire->addRow(QStringLiteral("Sécurité de l'envoi :"), ComboSecuriteEnvoi);
    disposition->addLayout(formulaire);
    if (const auto lu = Compte->compte(); lu && lu->utilisateur.find('@') != std::string::npos)
        EditExpediteur->setText(Texte(lu->utilisateur));

    if (rappel) {
        disposition->addWidget(new QLabel(QStringLiteral("Texte du rappel, au-dessus du questionnaire :"), this));
        MemoTexteRappel = new QPlainTextEdit(Texte(std::string(workflow::messages::IntroductionRappel)), this);
        MemoTexteRappel->setObjectName(QStringLiteral("MemoTexteRappel"));
        MemoTexteRappel->setAccessibleName(QStringLiteral("Texte du rappel"));
        MemoTexteRappel->setTabChangesFocus(true);
        MemoTexteRappel->setMaximumHeight(80);
        connect(MemoTexteRappel, &QPlainTextEdit::textChanged, this, &EnvoiQuestionnaire::planifie);
        disposition->addWidget(MemoTexteRappel);
    }
    disposition->addWidget(new QLabel(QStringLiteral("Le message tel que la première personne le lira :"), this));
    MemoApercu = new QPlainTextEdit(this);
    MemoApercu->setObjectName(QStringLiteral("MemoApercuEnvoi"));
    MemoApercu->setReadOnly(true);
    MemoApercu->setAccessibleName(QStringLiteral("Aperçu du message"));
    MemoApercu->setTabChangesFocus(true);
    disposition->addWidget(MemoApercu, 1);
    MemoBilan = new QPlainTextEdit(this);
    MemoBilan->setObjectName(QStringLiteral("MemoBilan"));
    MemoBilan->setReadOnly(true);
    MemoBilan->setAccessibleName(QStringLiteral("Bilan de l'envoi"));
    MemoBilan->setTabChangesFocus(true);
    MemoBilan->setMaximumHeight(90);
    disposition->addWidget(MemoBilan);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    ButtonEssai = boutons->addButton(QStringLiteral("Envoyer un &essai à moi-même"), QDialogButtonBox::ActionRole);
    ButtonEnvoyer = boutons->addButton(QStringLiteral("&Envoyer…"), QDialogButtonBox::ActionRole);
    connect(
        ButtonEssai, &QPushButton::clicked, this, [this] { RapporteErreurs(this, [this] { ButtonEssaiClick(); }); });
    connect(ButtonEnvoyer, &QPushButton::clicked, this,
        [this] { RapporteErreurs(this, [this] { ButtonEnvoyerClick(); }); });
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(boutons);
    connect(EditExpediteur, &QLineEdit::textChanged, this, &EnvoiQuestionnaire::planifie);
    resize(760, 820);
    planifie();
}

void EnvoiQuestionnaire::planifie()
{
    plan_ = genre_ == workflow::GenreEnvoi::Rappel
        ? workflow::PlanifieRappel(dossier_, personnes_, MemoTexteRappel->toPlainText().toStdString())
        : workflow::PlanifieQuestionnaire(dossier_, personnes_);
    std::vector<std::string> lignes;
    if (!plan_.impossible.empty()) {
        lignes.push_back(plan_.impossible);
    } else {
        lignes.push_back(workflow::messages::PlanDEnvoi(plan_.aEnvoyer.size()));
        if (plan_.dejaEnvoyes > 0)
            lignes.push_back(workflow::messages::DejaEnvoyes(plan_.dejaEnvoyes));
    }
    lignes.insert(lignes.end(), plan_.ecartes.begin(), plan_.ecartes.end());
    lignes.insert(lignes.end(), plan_.incertains.begin(), plan_.incertains.end());
    LabelPlan->setText(Lignes(lignes).join(u'\n'));
    workflow::CompteEnvoi apercu;
    apercu.expediteur.adresse = "exemple.fr";
    MemoApercu->setPlainText(plan_.impossible.empty() ? Texte(workflow::ApercuDuPlan(plan_, apercu)) : QString());
    const bool possible = plan_.impossible.empty() && !plan_.aEnvoyer.empty();
    ButtonEnvoyer->setEnabled(possible);
    ButtonEssai->setEnabled(plan_.impossible.empty());
}

std::optional<workflow::CompteEnvoi> EnvoiQuestionnaire::compte()
{
    const auto imap = Compte->compte();
    if (!imap) {
        MemoBilan->setPlainText(Texte(workflow::messages::CompteIncomplet()));
        return std::nullopt;
    }
    const CompteCourrier::MotDePasse motDePasse = Compte->motDePasse(*imap);
    if (!motDePasse.motDePasse) {
        MemoBilan->setPlainText(Texte(motDePasse.erreur));
        return std::nullopt;
    }
    const std::string de = EditExpediteur->text().toStdString();
    const auto adresses = workflow::AdressesDuTexte(de);
    if (adresses.size() != 1 || !workflow::EstAdresseEnvoyable(adresses.front())) {
        MemoBilan->setPlainText(Texte(workflow::messages::ExpediteurInconnu(de)));
        return std::nullopt;
    }
    workflow::CompteEnvoi compte;
    compte.compte = *imap;
    compte.compte.smtp = {EditServeurEnvoi->text().trimmed().toStdString(),
        static_cast<unsigned>(SpinPortEnvoi->value()), ComboSecuriteEnvoi->currentIndex() == 0};
    compte.motDePasse = *motDePasse.motDePasse;
    compte.expediteur = {adresses.front(), workflow::NomAvecLAdresse(de, adresses.front())};
    const workflow::OptionsServeur connexion = Compte->options();
    compte.autorite = connexion.autorite;
    // An account signed in by its provider's page sends by its access token.
    compte.jeton = connexion.jetonOAuth2;
    compte.dossierEnvoyes = imap->dossier;
    workflow::AppliqueLeFournisseur(compte);
    return compte;
}

void EnvoiQuestionnaire::ButtonEssaiClick()
{
    const auto envoi = compte();
    if (!envoi)
        return;
    workflow::BilanEnvoi bilan;
    SuiviProgression suivi(this, QStringLiteral("Envoi de l'essai…"));
    suivi.execute([&](const workflow::Progression&) { bilan = workflow::EnvoieEssai(plan_, *envoi); });
    if (bilan.envoyes == 1)
        bilan.refus.insert(bilan.refus.begin(), std::string(workflow::messages::EssaiEnvoye));
    affiche(bilan);
}

void EnvoiQuestionnaire::ButtonEnvoyerClick()
{
    planifie();
    if (plan_.aEnvoyer.empty())
        return;
    auto envoi = compte();
    if (!envoi)
        return;
    // Nothing goes without her word, given for this number of people.
    const auto reponse
        = QMessageBox::question(this, windowTitle(), Texte(workflow::messages::Confirmation(plan_.aEnvoyer.size())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (reponse != QMessageBox::Yes)
        return;
    workflow::BilanEnvoi bilan;
    SuiviProgression suivi(this, QStringLiteral("Envoi…"));
    const workflow::Progression progression = suivi.fonction(
        [](std::size_t faits, std::size_t total) { return Texte(workflow::messages::Progression(faits, total)); });
    suivi.execute([&](const workflow::Progression&) {
        bilan = workflow::Envoie(plan_, *envoi, {progression, suivi.continuer(), {}});
    });
    affiche(bilan);
    planifie();
}

void EnvoiQuestionnaire::affiche(const workflow::BilanEnvoi& bilan)
{
    std::vector<std::string> lignes;
    if (bilan.total > 0)
        lignes.push_back(workflow::messages::BilanEnvoye(bilan.envoyes, bilan.total));
    if (bilan.restants > 0)
        lignes.push_back(workflow::messages::Restants(bilan.restants));
    if (!bilan.arret.empty())
        lignes.push_back(bilan.arret);
    for (const auto* liste : {&bilan.refus, &bilan.incertains, &bilan.copies})
        lignes.insert(lignes.end(), liste->begin(), liste->end());
    MemoBilan->setPlainText(Lignes(lignes).join(u'\n'));
}
