// SPDX-License-Identifier: GPL-3.0-or-later
#include "comptecourrier.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>

#include "champavecbouton.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "nomaccessible.h"
#include "rapporterreur.h"
#include "suiviprogression.h"
#include "trousseau/trousseau.h"
#include "workflow/autoconfig.h"
#include "workflow/collecte_serveur.h"
#include "workflow/messages_connexion.h"
#include "workflow/messages_serveur.h"

namespace {

constexpr int PortTls = 993;
constexpr int PortStarttls = 143;
// Index of the security choices, in the order of the list.
constexpr int IndexTls = 0;
constexpr int IndexStarttls = 1;

constexpr std::string_view EnTeteReglages = "talvorin compte 1";

// One line per setting: a value never holds a line break.
std::string Reglage(const std::string& cle, std::string valeur)
{
    for (char& caractere : valeur)
        if (caractere == '\n' || caractere == '\r')
            caractere = ' ';
    return cle + "=" + valeur + "\n";
}

std::map<std::string, std::string> LisReglages(const std::string& contenu)
{
    std::map<std::string, std::string> reglages;
    std::istringstream lignes(contenu);
    std::string ligne;
    if (!std::getline(lignes, ligne) || ligne != EnTeteReglages)
        return reglages;
    while (std::getline(lignes, ligne))
        if (const auto egal = ligne.find('='); egal != std::string::npos)
            reglages[ligne.substr(0, egal)] = ligne.substr(egal + 1);
    return reglages;
}

std::string Texte(const QLineEdit* champ)
{
    return champ->text().trimmed().toStdString();
}

QString Html(const std::string& texte)
{
    return QString::fromStdString(texte).toHtmlEscaped();
}

}  // namespace

CompteCourrier::CompteCourrier(QWidget* parent) : QWidget(parent)
{
    InstalleNomsAccessibles();
    setupUi(this);
    std::tie(EditAutorite, ButtonParcourirAutorite) = AssembleChampAvecBouton(ChampAutorite);
    EditAutorite->setObjectName(QStringLiteral("EditAutorite"));
    ButtonParcourirAutorite->setObjectName(QStringLiteral("ButtonParcourirAutorite"));
    EditAutorite->setPlaceholderText(QStringLiteral("facultatif : fichier .crt ou .pem d'un serveur géré par vous"));
    NommeChampAvecBouton(EditAutorite, ButtonParcourirAutorite, LabelAutorite->text().remove(u'&'));
    connect(ButtonParcourirAutorite, &QToolButton::clicked, this, &CompteCourrier::ChoisitAutorite);
    ComboBoxSecurite->addItems({QStringLiteral("SSL/TLS (port 993)"), QStringLiteral("STARTTLS (port 143)")});
    ComboBoxDossier->addItem(QStringLiteral("INBOX"));
    nommeLesChamps();
    connect(EditAdresse, &QLineEdit::editingFinished, this,
        [this] { RapporteErreurs(window(), [this] { AdresseSaisie(); }); });
    connect(ComboBoxSecurite, &QComboBox::activated, this, &CompteCourrier::SecuriteChoisie);
    connect(ButtonListerDossiers, &QPushButton::clicked, this,
        [this] { RapporteErreurs(window(), [this] { ButtonListerDossiersClick(); }); });
    // Enter in the password field does what the user typed it for.
    connect(EditMotDePasse, &QLineEdit::returnPressed, ButtonListerDossiers, &QPushButton::click);
    connect(ButtonConnexionFournisseur, &QPushButton::clicked, this,
        [this] { RapporteErreurs(window(), [this] { ButtonConnexionFournisseurClick(); }); });
}

// A screen reader names each control by its label, never by its value.
void CompteCourrier::nommeLesChamps()
{
    for (QLabel* libelle : findChildren<QLabel*>())
        if (QWidget* champ = libelle->buddy(); champ && champ != ChampAutorite)
            champ->setAccessibleName(libelle->text().remove(u'&'));
    LabelFournisseurTrouve->setAccessibleName(QStringLiteral("Fournisseur"));
}

QList<QWidget*> CompteCourrier::champs() const
{
    return {EditAdresse, EditServeur, SpinBoxPort, ComboBoxSecurite, EditAutorite, ButtonParcourirAutorite,
        EditUtilisateur, EditMotDePasse, CheckBoxMemoriser, ButtonConnexionFournisseur, ButtonListerDossiers,
        ComboBoxDossier};
}

void CompteCourrier::AdresseSaisie()
{
    const std::string adresse = Texte(EditAdresse);
    if (adresse == adresseRemplie_)
        return;
    adresseRemplie_ = adresse;
    const std::string domaine = workflow::DomaineDe(adresse);
    fournisseur_.reset();
    if (domaine.empty()) {
        montreFournisseur(domaine, false);
        return;
    }
    fournisseur_ = workflow::FournisseurDuDomaine(domaine);
    const bool publie = !fournisseur_;
    if (publie) {
        SuiviProgression suivi(
            window(), QStringLiteral("Recherche des réglages de %1…").arg(QString::fromStdString(domaine)));
        workflow::OptionsAutoconfig options;
        options.autorite = Texte(EditAutorite);
        options.continuer = suivi.continuer();
        suivi.execute(
            [&](const workflow::Progression&) { fournisseur_ = workflow::AutoconfigDuDomaine(domaine, options); });
    }
    if (fournisseur_ && fournisseur_->imap) {
        const workflow::ServeurCourrier& imap = *fournisseur_->imap;
        EditServeur->setText(QString::fromStdString(imap.hote));
        ComboBoxSecurite->setCurrentIndex(
            imap.securite == workflow::SecuriteServeur::Starttls ? IndexStarttls : IndexTls);
        SpinBoxPort->setValue(static_cast<int>(imap.port));
        EditUtilisateur->setText(QString::fromStdString(workflow::UtilisateurPour(imap, adresse)));
    } else if (EditUtilisateur->text().isEmpty()) {
        EditUtilisateur->setText(QString::fromStdString(adresse));
    }
    montreFournisseur(domaine, publie);
}

bool CompteCourrier::parLaPage() const
{
    return fournisseur_ && workflow::OAuth2Possible(*fournisseur_);
}

// What the provider takes, said beside the form: an app password and where
// to make one, its own page, or why this build cannot reach it.
void CompteCourrier::montreFournisseur(const std::string& domaine, bool publie)
{
    QStringList phrases;
    if (!fournisseur_) {
        if (!domaine.empty())
            phrases << Html(workflow::messages::DomaineInconnu(domaine));
    } else {
        const std::string& nom = fournisseur_->nom;
        phrases << Html(
            publie ? workflow::messages::ReglagesDuDomaine(domaine) : workflow::messages::FournisseurReconnu(nom));
        if (fournisseur_->sansMotDePasse) {
            phrases << Html(parLaPage() ? workflow::messages::SansAucunMotDePasse(nom)
                                        : workflow::messages::SansIdentifiantNiMotDePasse(nom));
        } else if (fournisseur_->motDePasseApplication) {
            phrases << Html(workflow::messages::MotDePasseDApplication(nom));
            if (!fournisseur_->pageMotDePasseApplication.empty())
                phrases << QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(Html(fournisseur_->pageMotDePasseApplication),
                                   QStringLiteral("Créer un mot de passe d'application chez %1").arg(Html(nom)));
            if (fournisseur_->oauth2 && !parLaPage())
                phrases << Html(workflow::messages::SansIdentifiantMotDePasseDApplication(nom));
        }
        if (parLaPage())
            phrases << Html(workflow::messages::ConnexionParLaPagePossible(nom));
    }
    LabelFournisseurTrouve->setText(phrases.join(QStringLiteral("<br>")));
    LabelFournisseurTrouve->setVisible(!phrases.isEmpty());
    ButtonConnexionFournisseur->setVisible(parLaPage());
    const bool sansMotDePasse = fournisseur_ && fournisseur_->sansMotDePasse;
    EditMotDePasse->setEnabled(!sansMotDePasse);
    CheckBoxMemoriser->setEnabled(!sansMotDePasse && LabelTrousseau->isHidden());
}

// A port the user chose stays; the other security's usual port follows it.
void CompteCourrier::SecuriteChoisie(int index)
{
    const int usuel = index == IndexStarttls ? PortStarttls : PortTls;
    const int autre = index == IndexStarttls ? PortTls : PortStarttls;
    if (SpinBoxPort->value() == autre)
        SpinBoxPort->setValue(usuel);
}

std::optional<workflow::CompteImap> CompteCourrier::compte() const
{
    workflow::CompteImap compte;
    compte.hote = Texte(EditServeur);
    compte.utilisateur = Texte(EditUtilisateur);
    if (compte.hote.empty() || compte.utilisateur.empty())
        return std::nullopt;
    compte.port = static_cast<unsigned>(SpinBoxPort->value());
    compte.tlsImplicite = ComboBoxSecurite->currentIndex() != IndexStarttls;
    const std::string dossier = ComboBoxDossier->currentText().trimmed().toStdString();
    if (!dossier.empty())
        compte.dossier = dossier;
    return compte;
}

workflow::OptionsServeur CompteCourrier::options() const
{
    workflow::OptionsServeur options;
    options.autorite = Texte(EditAutorite);
    if (!jetonEnCours_.empty()) {
        options.jetonOAuth2 = jetonEnCours_;
        options.mecanismeOAuth2
            = fournisseur_ && fournisseur_->oauth2 ? fournisseur_->oauth2->mecanisme : std::string();
    }
    return options;
}

void CompteCourrier::ChoisitAutorite()
{
    const QString fichier = QFileDialog::getOpenFileName(window(), LabelAutorite->text().remove(u'&'),
        EditAutorite->text(), QStringLiteral("Certificats (*.crt *.pem *.cer);;Tous les fichiers (*)"));
    if (!fichier.isEmpty())
        EditAutorite->setText(fichier);
}

CompteCourrier::MotDePasse CompteCourrier::motDePasse(const workflow::CompteImap& compte)
{
    jetonEnCours_.clear();
    saisiAGarder_.reset();
    const std::string cle = workflow::CleDuCompte(compte);
    const std::string saisi = EditMotDePasse->text().toStdString();
    // A password typed wins, except where none is taken.
    const bool sansMotDePasse = fournisseur_ && fournisseur_->sansMotDePasse;
    if (parLaPage() && (sansMotDePasse || (saisi.empty() && !rafraichissement(cle).empty())))
        return autorisationOAuth2(compte);
    if (sansMotDePasse)
        return {std::nullopt, workflow::messages::SansIdentifiantNiMotDePasse(fournisseur_->nom)};
    revoitTrousseau();
    if (!saisi.empty()) {
        // Kept or removed once the server has taken it, never before.
        saisiAGarder_ = {cle, saisi};
        return {saisi, {}};
    }
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(cle);
    if (lecture.etat == trousseau::Etat::Fait)
        return {lecture.motDePasse, {}};
    if (lecture.etat == trousseau::Etat::Indisponible)
        signaleSansTrousseau();
    return {std::nullopt, workflow::messages::MotDePasseASaisir()};
}

std::string CompteCourrier::rafraichissement(const std::string& cle) const
{
    if (const auto garde = rafraichissementsSansTrousseau_.find(cle); garde != rafraichissementsSansTrousseau_.end())
        return garde->second;
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(workflow::CleAutorisation(cle));
    return lecture.etat == trousseau::Etat::Fait ? lecture.motDePasse : std::string();
}

void CompteCourrier::gardeJetons(const std::string& cle, const workflow::JetonsOAuth2& jetons)
{
    workflow::JetonsOAuth2& gardes = jetons_[cle];
    gardes.acces = jetons.acces;
    gardes.renouvellement = jetons.renouvellement;
    if (jetons.rafraichissement.empty())
        return;
    // The keyring alone keeps it; without one, this session's memory.
    if (trousseau::EnregistreMotDePasse(workflow::CleAutorisation(cle), jetons.rafraichissement)
        == trousseau::Etat::Fait) {
        rafraichissementsSansTrousseau_.erase(cle);
        ditConnexion(workflow::messages::AutorisationGardee());
    } else {
        rafraichissementsSansTrousseau_[cle] = jetons.rafraichissement;
        ditConnexion(workflow::messages::AutorisationNonGardee());
    }
}

void CompteCourrier::ditConnexion(const std::string& texte)
{
    LabelConnexion->setText(QString::fromStdString(texte));
    LabelConnexion->setVisible(!texte.empty());
}

CompteCourrier::MotDePasse CompteCourrier::autorisationOAuth2(const workflow::CompteImap& compte)
{
    const std::string cle = workflow::CleDuCompte(compte);
    if (const auto garde = jetons_.find(cle); garde != jetons_.end() && garde->second.valide()) {
        jetonEnCours_ = garde->second.acces;
        return {std::string(), {}};
    }
    if (const std::string jeton = rafraichissement(cle); !jeton.empty()) {
        workflow::ResultatOAuth2 resultat;
        SuiviProgression suivi(window(), QStringLiteral("Connexion au fournisseur…"));
        workflow::OptionsOAuth2 options;
        options.autorite = Texte(EditAutorite);
        options.continuer = suivi.continuer();
        suivi.execute([&](const workflow::Progression&) {
            resultat = workflow::RafraichitJetons(*fournisseur_->oauth2, jeton, options);
        });
        if (resultat.issue == workflow::IssueOAuth2::Obtenu) {
            gardeJetons(cle, resultat.jetons);
            jetonEnCours_ = resultat.jetons.acces;
            return {std::string(), {}};
        }
        if (resultat.issue != workflow::IssueOAuth2::Retire)
            return {std::nullopt, resultat.erreur};
        // Revoked or expired: forgotten, said once, then the provider's page
        // once more; its failure ends here, never in another round.
        trousseau::EffaceMotDePasse(workflow::CleAutorisation(cle));
        rafraichissementsSansTrousseau_.erase(cle);
        jetons_.erase(cle);
        ditConnexion(resultat.erreur);
    }
    if (!connecteParLaPage(compte))
        return {std::nullopt, LabelConnexion->text().toStdString()};
    jetonEnCours_ = jetons_[cle].acces;
    return {std::string(), {}};
}

bool CompteCourrier::connecteParLaPage(const workflow::CompteImap& compte)
{
    workflow::ConnexionParNavigateur connexion(*fournisseur_->oauth2, Texte(EditAdresse));
    std::string erreur;
    if (!connexion.prepare(erreur)) {
        ditConnexion(erreur);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(connexion.adresse())))) {
        ditConnexion(workflow::messages::OuvrezLAdresse(connexion.adresse()));
    }
    workflow::ResultatOAuth2 resultat;
    {
        // "Annuler" stops the wait; so does the delay, the browser closed.
        SuiviProgression suivi(window(), QString::fromStdString(workflow::messages::AttenteNavigateur()));
        workflow::OptionsOAuth2 options;
        options.autorite = Texte(EditAutorite);
        options.continuer = suivi.continuer();
        suivi.execute([&](const workflow::Progression&) { resultat = connexion.termine(options); });
    }
    if (resultat.issue != workflow::IssueOAuth2::Obtenu) {
        ditConnexion(resultat.erreur);
        return false;
    }
    gardeJetons(workflow::CleDuCompte(compte), resultat.jetons);
    return true;
}

void CompteCourrier::ButtonConnexionFournisseurClick()
{
    const auto compte = this->compte();
    if (!compte) {
        ditConnexion(workflow::messages::CompteIncomplet());
        return;
    }
    if (parLaPage())
        (void)connecteParLaPage(*compte);
}

void CompteCourrier::motDePasseAccepte(const workflow::CompteImap& compte)
{
    if (!saisiAGarder_ || saisiAGarder_->cle != workflow::CleDuCompte(compte))
        return;
    const auto [cle, saisi] = *std::exchange(saisiAGarder_, std::nullopt);
    const trousseau::Etat etat = CheckBoxMemoriser->isChecked() ? trousseau::EnregistreMotDePasse(cle, saisi)
                                                                : trousseau::EffaceMotDePasse(cle);
    if (etat == trousseau::Etat::Indisponible)
        signaleSansTrousseau();
}

// Asked whenever the user acts, which costs no prompt: a keyring missing is
// said at once, and one started since is offered again.
void CompteCourrier::revoitTrousseau()
{
    if (!trousseau::Disponible()) {
        signaleSansTrousseau();
        return;
    }
    if (LabelTrousseau->isHidden())
        return;
    LabelTrousseau->hide();
    CheckBoxMemoriser->setEnabled(!(fournisseur_ && fournisseur_->sansMotDePasse));
}

void CompteCourrier::signaleSansTrousseau()
{
    LabelTrousseau->setText(QString::fromStdString(workflow::messages::TrousseauIndisponible()));
    LabelTrousseau->setVisible(true);
    CheckBoxMemoriser->setChecked(false);
    CheckBoxMemoriser->setEnabled(false);
}

void CompteCourrier::ButtonListerDossiersClick()
{
    const auto compte = this->compte();
    if (!compte) {
        LabelDossiers->setText(QString::fromStdString(workflow::messages::CompteIncomplet()));
        return;
    }
    const MotDePasse motDePasse = this->motDePasse(*compte);
    if (!motDePasse.motDePasse) {
        LabelDossiers->setText(QString::fromStdString(motDePasse.erreur));
        return;
    }
    workflow::DossiersDuCompte dossiers;
    SuiviProgression suivi(window(), QStringLiteral("Liste des dossiers du compte…"));
    workflow::OptionsServeur options = this->options();
    options.continuer = suivi.continuer();
    suivi.execute([&](const workflow::Progression&) {
        dossiers = workflow::ListeDossiersDuCompte(*compte, *motDePasse.motDePasse, options);
    });
    LabelDossiers->setText(QString::fromStdString(dossiers.erreur));
    if (!dossiers.erreur.empty()) {
        saisiAGarder_.reset();
        return;
    }
    motDePasseAccepte(*compte);
    QStringList noms;
    for (const std::string& nom : dossiers.noms)
        noms.append(QString::fromStdString(nom));
    const QString choisi = ComboBoxDossier->currentText();
    ComboBoxDossier->clear();
    ComboBoxDossier->addItems(noms);
    const int index = ComboBoxDossier->findText(choisi);
    ComboBoxDossier->setCurrentIndex(
        index >= 0 ? index : std::max(0, ComboBoxDossier->findText(QStringLiteral("INBOX"))));
    emit dossiersListes(noms);
}

std::string CompteCourrier::FichierReglages(const std::string& dossierAppData)
{
    return esd::JoinsChemin(dossierAppData, "Compte de messagerie.txt");
}

void CompteCourrier::fixeDossier(const QString& dossier)
{
    ComboBoxDossier->setCurrentText(dossier);
}

bool CompteCourrier::enregistre(const std::string& fichier, bool compteChoisi) const
{
    const std::string contenu = std::string(EnTeteReglages) + "\n" + Reglage("source", compteChoisi ? "imap" : "disque")
        + Reglage("adresse", Texte(EditAdresse)) + Reglage("serveur", Texte(EditServeur))
        + Reglage("port", std::to_string(SpinBoxPort->value()))
        + Reglage("securite", ComboBoxSecurite->currentIndex() == IndexStarttls ? "starttls" : "ssl")
        + Reglage("autorite", Texte(EditAutorite)) + Reglage("utilisateur", Texte(EditUtilisateur))
        + Reglage("dossier", ComboBoxDossier->currentText().trimmed().toStdString())
        + Reglage("memoriser", CheckBoxMemoriser->isChecked() ? "oui" : "non");
    return esd::RemplaceFichier(fichier, contenu) == esd::ResultatEcriture::Ecrit;
}

bool CompteCourrier::charge(const std::string& fichier)
{
    const auto contenu = esd::LisFichier(fichier);
    if (!contenu)
        return false;
    auto reglages = LisReglages(*contenu);
    // The table's notes come back with the address, from the table alone:
    // nothing is asked of the network at start.
    EditAdresse->setText(QString::fromStdString(reglages["adresse"]));
    adresseRemplie_ = reglages["adresse"];
    fournisseur_ = workflow::FournisseurDeLAdresse(adresseRemplie_);
    if (!fournisseur_) {
        const workflow::TableFournisseurs table = workflow::Fournisseurs();
        if (const auto* duServeur = table.duServeurImap(reglages["serveur"]))
            fournisseur_ = *duServeur;
    }
    EditServeur->setText(QString::fromStdString(reglages["serveur"]));
    const int port = QString::fromStdString(reglages["port"]).toInt();
    ComboBoxSecurite->setCurrentIndex(reglages["securite"] == "starttls" ? IndexStarttls : IndexTls);
    SpinBoxPort->setValue(port > 0 ? port : PortTls);
    EditAutorite->setText(QString::fromStdString(reglages["autorite"]));
    EditUtilisateur->setText(QString::fromStdString(reglages["utilisateur"]));
    if (!reglages["dossier"].empty())
        ComboBoxDossier->setCurrentText(QString::fromStdString(reglages["dossier"]));
    CheckBoxMemoriser->setChecked(reglages["memoriser"] == "oui");
    if (fournisseur_)
        montreFournisseur(workflow::DomaineDe(adresseRemplie_), false);
    return reglages["source"] == "imap";
}
