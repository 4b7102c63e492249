// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// A folder field: its text is the folder, and its browse button opens the
// folder browser. RootDir is where browsing starts while the field is empty;
// DialogTitle names the field, and titles the browser.
class TDirectoryEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString directory READ directory WRITE setDirectory)
    Q_PROPERTY(QString rootDir READ rootDir WRITE setRootDir)
    Q_PROPERTY(QString dialogTitle READ dialogTitle WRITE setDialogTitle)

public:
    // Asks the user for a folder, starting at `depart`, in a browser titled
    // `titre`; an empty result means the user cancelled.
    using Navigateur = std::function<QString(QWidget* parent, const QString& titre, const QString& depart)>;

    explicit TDirectoryEdit(QWidget* parent = nullptr);

    QString directory() const;
    void setDirectory(const QString& dossier);
    QString rootDir() const { return rootDir_; }
    void setRootDir(const QString& dossier) { rootDir_ = dossier; }
    QString dialogTitle() const { return titre_; }
    void setDialogTitle(const QString& titre);

    // The folder the browser opens at for the field's present text.
    QString dossierDeDepart() const;
    void setNavigateur(Navigateur navigateur) { navigateur_ = std::move(navigateur); }

    QLineEdit* champ() const { return champ_; }
    QToolButton* boutonParcourir() const { return bouton_; }

private:
    void parcourt();

    QLineEdit* champ_;
    QToolButton* bouton_;
    QString rootDir_;
    QString titre_;
    Navigateur navigateur_;
};
