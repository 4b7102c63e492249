// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageexportation.h"

#include "session.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"
#include "workflow/messages.h"

PageExportation::PageExportation(Session& session, QWidget* parent)
    : Page(session, QStringLiteral("TabSheetExportation"), parent)
{
    setupUi(surface());
    remplitFormats();
    relie(ButtonEnregistrerTableau, &PageExportation::ButtonEnregistrerTableauClick);
}

void PageExportation::remplitFormats()
{
    QStringList extensions;
    for (const workflow::FormatExport& format : workflow::FormatsExport()) {
        ComboBoxFormats->addItem(
            QString::fromUtf8(format.libelle.data(), static_cast<qsizetype>(format.libelle.size())));
        const QString filtre
            = u'*' + QString::fromUtf8(format.extension.data(), static_cast<qsizetype>(format.extension.size()));
        if (!extensions.contains(filtre))
            extensions.append(filtre);
    }
    ComboBoxFormats->setCurrentIndex(workflow::IndexFormat(workflow::Format::CsvPointVirgule));
    FileNameEditTableau->setFilter(extensions.join(QStringLiteral(";;")));
}

int PageExportation::indexFormat() const
{
    // The box is editable: a text typed over the item shown selects no item,
    // and a typed text equal to an item selects that one.
    return ComboBoxFormats->findText(ComboBoxFormats->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void PageExportation::ButtonEnregistrerTableauClick()
{
    const std::string fichier = FileNameEditTableau->fileName().toStdString();
    const int format = indexFormat();
    workflow::ExporteTableau(session().tableau(), format, fichier);
    // A text typed over the format list chooses no format: nothing was written.
    if (format >= 0)
        emit session().confirmation(QString::fromStdString(workflow::messages::TableauEnregistre(fichier)));
}
