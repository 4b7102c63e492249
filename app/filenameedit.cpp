#include "filenameedit.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <tuple>

#include "champavecbouton.h"

namespace {

// An open dialog in which a name that does not exist yet may be typed, since
// the field names the file that an export is about to create.
QString NavigateurSysteme(QWidget* parent, const QString& depart, const QString& filtre)
{
    QFileDialog dialogue(parent, QString(), depart, filtre);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}

} // namespace

TFileNameEdit::TFileNameEdit(QWidget* parent)
    : QWidget(parent), navigateur_(NavigateurSysteme)
{
    std::tie(champ_, bouton_) = AssembleChampAvecBouton(this);
    connect(bouton_, &QToolButton::clicked, this, &TFileNameEdit::parcourt);
}

QString TFileNameEdit::fileName() const
{
    return champ_->text();
}

void TFileNameEdit::setFileName(const QString& nom)
{
    champ_->setText(nom);
}

void TFileNameEdit::parcourt()
{
    const QString choisi = navigateur_(this, fileName(), filtre_);
    if (!choisi.isEmpty())
        setFileName(choisi);
}
