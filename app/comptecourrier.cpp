// SPDX-License-Identifier: GPL-3.0-or-later
#include "comptecourrier.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string_view>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "rapporterreur.h"
#include "suiviprogression.h"
#include "trousseau/trousseau.h"
#include "workflow/collecte_serveur.h"
#include "workflow/messages_serveur.h"

namespace {

struct Fournisseur {
    const char* nom;
    const char* serveur;
};

// Common providers of French users; all of them answer in SSL/TLS on 993.
constexpr std::array Fournisseurs{
    Fournisseur{"Gmail", "imap.gmail.com"},
    Fournisseur{"Orange", "imap.orange.fr"},
    Fournisseur{"Free", "imap.free.fr"},
    Fournisseur{"SFR", "imap.sfr.fr"},
    Fournisseur{"La Poste", "imap.laposte.net"},
    Fournisseur{"OVH", "ssl0.ovh.net"},
    Fournisseur{"Infomaniak", "mail.infomaniak.com"},
    Fournisseur{"Yahoo", "imap.mail.yahoo.com"},
    Fournisseur{"iCloud", "imap.mail.me.com"},
};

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

}  // namespace

CompteCourrier::CompteCourrier(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    ComboBoxFournisseur->addItem(QStringLiteral("Autre (saisie libre)"));
    for (const Fournisseur& fournisseur : Fournisseurs)
        ComboBoxFournisseur->addItem(QString::fromUtf8(fournisseur.nom));
    ComboBoxSecurite->addItems({QStringLiteral("SSL/TLS (port 993)"), QStringLiteral("STARTTLS (port 143)")});
    ComboBoxDossier->addItem(QStringLiteral("INBOX"));
    connect(ComboBoxFournisseur, &QComboBox::activated, this, &CompteCourrier::FournisseurChoisi);
    connect(ComboBoxSecurite, &QComboBox::activated, this, &CompteCourrier::SecuriteChoisie);
    connect(ButtonListerDossiers, &QPushButton::clicked, this,
        [this] { RapporteErreurs(window(), [this] { ButtonListerDossiersClick(); }); });
}

QList<QWidget*> CompteCourrier::champs() const
{
    return {ComboBoxFournisseur, EditServeur, SpinBoxPort, ComboBoxSecurite, EditUtilisateur, EditMotDePasse,
        CheckBoxMemoriser, ButtonListerDossiers, ComboBoxDossier};
}

void CompteCourrier::FournisseurChoisi(int index)
{
    if (index < 1)
        return;
    EditServeur->setText(QString::fromUtf8(Fournisseurs[static_cast<std::size_t>(index - 1)].serveur));
    ComboBoxSecurite->setCurrentIndex(IndexTls);
    SpinBoxPort->setValue(PortTls);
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

CompteCourrier::MotDePasse CompteCourrier::motDePasse(const workflow::CompteImap& compte)
{
    const std::string cle = workflow::CleDuCompte(compte);
    const std::string saisi = EditMotDePasse->text().toStdString();
    if (!saisi.empty()) {
        const trousseau::Etat etat = CheckBoxMemoriser->isChecked() ? trousseau::EnregistreMotDePasse(cle, saisi)
                                                                    : trousseau::EffaceMotDePasse(cle);
        if (etat == trousseau::Etat::Indisponible)
            signaleSansTrousseau();
        return {saisi, {}};
    }
    const trousseau::Lecture lecture = trousseau::LisMotDePasse(cle);
    if (lecture.etat == trousseau::Etat::Fait)
        return {lecture.motDePasse, {}};
    if (lecture.etat == trousseau::Etat::Indisponible)
        signaleSansTrousseau();
    return {std::nullopt, workflow::messages::MotDePasseASaisir()};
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
    SuiviProgression(window(), QStringLiteral("Liste des dossiers du compte…"))
        .execute([&](const workflow::Progression&) {
            dossiers = workflow::ListeDossiersDuCompte(*compte, *motDePasse.motDePasse, {});
        });
    LabelDossiers->setText(QString::fromStdString(dossiers.erreur));
    if (!dossiers.erreur.empty())
        return;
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
        + Reglage("serveur", Texte(EditServeur)) + Reglage("port", std::to_string(SpinBoxPort->value()))
        + Reglage("securite", ComboBoxSecurite->currentIndex() == IndexStarttls ? "starttls" : "ssl")
        + Reglage("utilisateur", Texte(EditUtilisateur))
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
    EditServeur->setText(QString::fromStdString(reglages["serveur"]));
    const int port = QString::fromStdString(reglages["port"]).toInt();
    ComboBoxSecurite->setCurrentIndex(reglages["securite"] == "starttls" ? IndexStarttls : IndexTls);
    SpinBoxPort->setValue(port > 0 ? port : PortTls);
    EditUtilisateur->setText(QString::fromStdString(reglages["utilisateur"]));
    if (!reglages["dossier"].empty())
        ComboBoxDossier->setCurrentText(QString::fromStdString(reglages["dossier"]));
    CheckBoxMemoriser->setChecked(reglages["memoriser"] == "oui");
    return reglages["source"] == "imap";
}
