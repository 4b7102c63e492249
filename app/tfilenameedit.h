// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// A file-name field: its text is the full path of a file about to be written,
// and its browse button opens the save dialog, titled DialogTitle, which lists
// the files that the filter admits and asks before replacing one.
class TFileNameEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
    Q_PROPERTY(QString filter READ filter WRITE setFilter)
    Q_PROPERTY(QString dialogTitle READ dialogTitle WRITE setDialogTitle)

public:
    // Asks the user for a file, starting at `depart`, in a dialog titled
    // `titre` listing what `filtre` admits; an empty result means the user cancelled.
    using Navigateur
        = std::function<QString(QWidget* parent, const QString& titre, const QString& depart, const QString& filtre)>;

    explicit TFileNameEdit(QWidget* parent = nullptr);

    QString fileName() const;
    void setFileName(const QString& nom);
    // Qt's form: entries separated by ";;".
    QString filter() const { return filtre_; }
    void setFilter(const QString& filtre) { filtre_ = filtre; }
    QString dialogTitle() const { return titre_; }
    void setDialogTitle(const QString& titre);

    void setNavigateur(Navigateur navigateur) { navigateur_ = std::move(navigateur); }

    QLineEdit* champ() const { return champ_; }
    QToolButton* boutonParcourir() const { return bouton_; }

signals:
    // The user chose `fichier` in the save dialog, which asked before
    // naming a file that exists.
    void fichierChoisi(const QString& fichier);

private:
    void parcourt();

    QLineEdit* champ_;
    QToolButton* bouton_;
    QString filtre_;
    QString titre_;
    Navigateur navigateur_;
};
