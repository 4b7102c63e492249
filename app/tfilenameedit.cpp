// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfilenameedit.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <tuple>

#include "champavecbouton.h"

namespace {

// The field names the file that an export is about to write: a save dialog,
// which asks before replacing an existing file.
QString NavigateurSysteme(QWidget* parent, const QString& titre, const QString& depart, const QString& filtre)
{
    return QFileDialog::getSaveFileName(parent, titre, depart, filtre);
}

}  // namespace

TFileNameEdit::TFileNameEdit(QWidget* parent) : QWidget(parent), navigateur_(NavigateurSysteme)
{
    std::tie(champ_, bouton_) = AssembleChampAvecBouton(this);
    connect(bouton_, &QToolButton::clicked, this, &TFileNameEdit::parcourt);
}

QString TFileNameEdit::fileName() const
{
    return champ_->text();
}

void TFileNameEdit::setDialogTitle(const QString& titre)
{
    titre_ = titre;
    NommeChampAvecBouton(champ_, bouton_, titre);
}

void TFileNameEdit::setFileName(const QString& nom)
{
    champ_->setText(nom);
}

void TFileNameEdit::parcourt()
{
    const QString choisi = navigateur_(this, titre_, fileName(), filtre_);
    if (choisi.isEmpty())
        return;
    setFileName(choisi);
    emit fichierChoisi(choisi);
}
