// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageexportation.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "reprise.h"
#include "session.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"
#include "workflow/messages.h"
#include "workflow/messages_export.h"

namespace {

QString Texte(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

PageExportation::PageExportation(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetExportation"), parent)
{
    setupUi(surface());
    remplitFormats();
    relie(ButtonEnregistrerTableau, &PageExportation::ButtonEnregistrerTableauClick);
    connect(ComboBoxFormats, &QComboBox::currentIndexChanged, this, &PageExportation::suitLeFormat);
    // The save dialog asked before naming an existing file.
    connect(FileNameEditTableau, &TFileNameEdit::fichierChoisi, this, [this](const QString& fichier) {
        remplacementConfirme_ = fichier;
        suitLeFormat();
    });
}

QWidget* PageExportation::controleDArrivee() const
{
    if (FileNameEditTableau->fileName().isEmpty())
        return FileNameEditTableau->champ();
    return ButtonEnregistrerTableau;
}

void PageExportation::gardeEtat(Reprise& reprise) const
{
    reprise.fixe("format", QString::number(ComboBoxFormats->currentIndex()));
    reprise.fixe("fichier", FileNameEditTableau->fileName());
}

void PageExportation::reprendEtat(const Reprise& reprise)
{
    bool lu = false;
    const int format = reprise.valeur("format").toInt(&lu);
    if (lu && workflow::FormatDIndex(format))
        ComboBoxFormats->setCurrentIndex(format);
    FileNameEditTableau->setFileName(reprise.valeur("fichier"));
    suitLeFormat();
}

void PageExportation::remplitFormats()
{
    for (const workflow::FormatExport& format : workflow::FormatsExport())
        ComboBoxFormats->addItem(Texte(format.libelle));
    ComboBoxFormats->setCurrentIndex(workflow::IndexFormat(workflow::Format::CsvPointVirgule));
    suitLeFormat();
}

void PageExportation::suitLeFormat()
{
    const workflow::FormatExport* choisi = workflow::FormatDIndex(ComboBoxFormats->currentIndex());
    if (!choisi)
        return;
    // The chosen format's files first, so that the dialog opens on them.
    QStringList filtres{u'*' + Texte(choisi->extension)};
    for (const workflow::FormatExport& format : workflow::FormatsExport()) {
        const QString filtre = u'*' + Texte(format.extension);
        if (!filtres.contains(filtre))
            filtres.append(filtre);
    }
    FileNameEditTableau->setFilter(filtres.join(QStringLiteral(";;")));
    const QString nom = FileNameEditTableau->fileName();
    if (!nom.isEmpty())
        FileNameEditTableau->setFileName(
            QString::fromStdString(workflow::NomAvecExtension(nom.toStdString(), *choisi)));
}

bool PageExportation::remplacementAccepte(const QString& fichier)
{
    if (fichier == remplacementConfirme_ || !QFileInfo::exists(fichier))
        return true;
    QMessageBox question(QMessageBox::Question, window()->windowTitle(),
        QString::fromStdString(workflow::messages::RemplacerLeFichier(fichier.toStdString())), QMessageBox::NoButton,
        window());
    QPushButton* remplacer
        = question.addButton(QString::fromUtf8(workflow::messages::Remplacer), QMessageBox::AcceptRole);
    question.setDefaultButton(
        question.addButton(QString::fromUtf8(workflow::messages::Annuler), QMessageBox::RejectRole));
    question.exec();
    return question.clickedButton() == remplacer;
}

void PageExportation::ButtonEnregistrerTableauClick()
{
    suitLeFormat();
    const QString nom = FileNameEditTableau->fileName();
    if (!remplacementAccepte(nom))
        return;
    const std::string fichier = nom.toStdString();
    const std::size_t alterees
        = workflow::ExporteTableau(session().tableau(), ComboBoxFormats->currentIndex(), fichier);
    remplacementConfirme_ = nom;
    QString compteRendu = QString::fromStdString(workflow::messages::TableauEnregistre(fichier));
    if (alterees > 0) {
        const QString pertes
            = QString::fromStdString(workflow::FormatDIndex(ComboBoxFormats->currentIndex())->avertissement(alterees));
        compteRendu += u' ' + pertes;
        auto* avertissement
            = new QMessageBox(QMessageBox::Warning, window()->windowTitle(), pertes, QMessageBox::Ok, window());
        avertissement->setAttribute(Qt::WA_DeleteOnClose);
        avertissement->open();
    }
    emit session().confirmation(compteRendu);
}
