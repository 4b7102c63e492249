// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <map>
#include <optional>
#include <string>

#include "ui_comptecourrier.h"
#include "workflow/collecte_serveur.h"
#include "workflow/compte_imap.h"
#include "workflow/fournisseurs.h"
#include "workflow/oauth2.h"

class QLineEdit;
class QToolButton;

// The mail account page 3 collects from when its source is a server (IMAP).
// The address comes first: the providers' table, else the domain's own
// autoconfig file, fills the server, port, security and user name, all left
// editable, and says how the provider takes a sign-in (an app password, its
// own page). Then an authority of its own if the server has one, the
// password, and the account's folder.
// Its settings, never the password, are kept in a file of their own; the
// password goes to the desktop's keyring alone, when the user asks, and so
// does the authorization given on the provider's page (its refresh token);
// the access token lives in memory.
class CompteCourrier : public QWidget, private Ui_CompteCourrier {
    Q_OBJECT

public:
    explicit CompteCourrier(QWidget* parent = nullptr);

    // Its controls in the order of the Tab key.
    QList<QWidget*> champs() const;

    // Nothing while the server or the user name is empty.
    std::optional<workflow::CompteImap> compte() const;
    // The authority trusted beside the system's, when the user names one.
    workflow::OptionsServeur options() const;

    struct MotDePasse {
        std::optional<std::string> motDePasse;
        // Why there is none, in one sentence.
        std::string erreur;
    };
    // The one typed; else the keyring's. Without a keyring, the form says
    // so. An account
    // that signs in by its provider's page gets an empty password, and
    // options() then carries its access token, refreshed or asked for on the
    // provider's page first when needed.
    MotDePasse motDePasse(const workflow::CompteImap& compte);
    // The server took the password typed for motDePasse(compte): now kept
    // in or removed from the keyring as the box says. A password refused is
    // never kept.
    void motDePasseAccepte(const workflow::CompteImap& compte);

    // Where the settings are kept: beside the preferences file, which keeps
    // its bytes.
    static std::string FichierReglages(const std::string& dossierAppData);
    // `compteChoisi`: whether page 3 collects from this account.
    bool enregistre(const std::string& fichier, bool compteChoisi) const;
    // True when the file says page 3 collects from this account.
    bool charge(const std::string& fichier);

    // The folder of the account the form names.
    void fixeDossier(const QString& dossier);

signals:
    // "Lister les dossiers du compte" filled the list of folders.
    void dossiersListes(const QStringList& dossiers);

private:
    // Fills the settings from the address, when it changed.
    void AdresseSaisie();
    void montreFournisseur(const std::string& domaine, bool publie);
    void ButtonConnexionFournisseurClick();
    // The browser's sign-in; false, the reason in LabelConnexion, if none.
    bool connecteParLaPage(const workflow::CompteImap& compte);
    MotDePasse autorisationOAuth2(const workflow::CompteImap& compte);
    void gardeJetons(const std::string& cle, const workflow::JetonsOAuth2& jetons);
    std::string rafraichissement(const std::string& cle) const;
    void ditConnexion(const std::string& texte);
    // The provider signs in by its page and this build can.
    bool parLaPage() const;
    void nommeLesChamps();
    void SecuriteChoisie(int index);
    void ButtonListerDossiersClick();
    void ChoisitAutorite();
    void revoitTrousseau();
    void signaleSansTrousseau();

    QLineEdit* EditAutorite;
    QToolButton* ButtonParcourirAutorite;
    // The address the settings were filled from, and what was found for it.
    std::string adresseRemplie_;
    std::optional<workflow::FournisseurCourrier> fournisseur_;
    // Access tokens by account, in memory only; refresh tokens too, when no
    // keyring can keep them.
    std::map<std::string, workflow::JetonsOAuth2> jetons_;
    std::map<std::string, std::string> rafraichissementsSansTrousseau_;
    // The access token of the collection being prepared.
    std::string jetonEnCours_;
    // The password typed for the collection or listing under way, until the
    // server takes it.
    struct MotDePasseSaisi {
        std::string cle;
        std::string motDePasse;
    };
    std::optional<MotDePasseSaisi> saisiAGarder_;
};
