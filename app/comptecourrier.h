// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "ui_comptecourrier.h"
#include "workflow/compte_imap.h"

// The mail account page 3 collects from when its source is a server (IMAP):
// provider, server, port, security, user, password, and the account's folder.
// Its settings, never the password, are kept in a file of their own; the
// password goes to the desktop's keyring alone, when the user asks.
class CompteCourrier : public QWidget, private Ui_CompteCourrier {
    Q_OBJECT

public:
    explicit CompteCourrier(QWidget* parent = nullptr);

    // Its controls in the order of the Tab key.
    QList<QWidget*> champs() const;

    // Nothing while the server or the user name is empty.
    std::optional<workflow::CompteImap> compte() const;

    struct MotDePasse {
        std::optional<std::string> motDePasse;
        // Why there is none, in one sentence.
        std::string erreur;
    };
    // The one typed, kept in or removed from the keyring as the box says;
    // else the keyring's. Without a keyring, the form says so.
    MotDePasse motDePasse(const workflow::CompteImap& compte);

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
    void FournisseurChoisi(int index);
    void SecuriteChoisie(int index);
    void ButtonListerDossiersClick();
    void signaleSansTrousseau();
};
