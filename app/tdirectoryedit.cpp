// SPDX-License-Identifier: GPL-3.0-or-later
#include "tdirectoryedit.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <tuple>

#include "champavecbouton.h"

namespace {

// A path through a hidden folder: the mail programs keep their folders in
// one (~/.thunderbird), which the browser must then show.
bool PasseParUnDossierCache(const QString& chemin)
{
    const QStringList parties = chemin.split(u'/', Qt::SkipEmptyParts);
    return std::any_of(parties.begin(), parties.end(), [](const QString& partie) {
        return partie.startsWith(u'.') && partie != QStringLiteral(".") && partie != QStringLiteral("..");
    });
}

// "~/.thunderbird" as a shell reads it: the browser knows no "~".
QString SansTilde(const QString& chemin)
{
    if (chemin == u'~' || chemin.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + chemin.mid(1);
    return chemin;
}

QString NavigateurSysteme(QWidget* parent, const QString& titre, const QString& depart)
{
    QFileDialog dialogue(parent, titre, SansTilde(depart));
    dialogue.setObjectName(QStringLiteral("NavigateurDossiers"));
    dialogue.setFileMode(QFileDialog::Directory);
    dialogue.setOption(QFileDialog::ShowDirsOnly);
    if (PasseParUnDossierCache(depart))
        dialogue.setFilter(dialogue.filter() | QDir::Hidden);
    if (dialogue.exec() != QDialog::Accepted)
        return {};
    return dialogue.selectedFiles().value(0);
}

}  // namespace

TDirectoryEdit::TDirectoryEdit(QWidget* parent) : QWidget(parent), navigateur_(NavigateurSysteme)
{
    std::tie(champ_, bouton_) = AssembleChampAvecBouton(this);
    connect(bouton_, &QToolButton::clicked, this, &TDirectoryEdit::parcourt);
}

QString TDirectoryEdit::directory() const
{
    return champ_->text();
}

void TDirectoryEdit::setDialogTitle(const QString& titre)
{
    titre_ = titre;
    NommeChampAvecBouton(champ_, bouton_, titre);
}

void TDirectoryEdit::setDirectory(const QString& dossier)
{
    if (dossier != champ_->text())
        champ_->setText(dossier);
}

QString TDirectoryEdit::dossierDeDepart() const
{
    // An existing folder and one that does not exist (yet) are both handed
    // over as typed; the browser falls back on a folder of its own for the latter.
    const QString texte = directory();
    return texte.isEmpty() ? rootDir_ : texte;
}

void TDirectoryEdit::parcourt()
{
    const QString choisi = navigateur_(this, titre_, dossierDeDepart());
    if (!choisi.isEmpty())
        setDirectory(choisi);
}
