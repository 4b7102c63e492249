// SPDX-License-Identifier: GPL-3.0-or-later
#include "champavecbouton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

std::pair<QLineEdit*, QToolButton*> AssembleChampAvecBouton(QWidget* hote)
{
    auto* champ = new QLineEdit(hote);
    auto* bouton = new QToolButton(hote);
    bouton->setText(QStringLiteral("..."));
    bouton->setFixedWidth(23);
    bouton->setToolTip(QStringLiteral("Parcourir… (Alt+Bas)"));
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), champ, bouton, &QToolButton::click, Qt::WidgetShortcut);
    champ->setObjectName(QStringLiteral("champ"));
    bouton->setObjectName(QStringLiteral("boutonParcourir"));

    auto* disposition = new QHBoxLayout(hote);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(champ);
    disposition->addWidget(bouton);

    hote->setFocusPolicy(champ->focusPolicy());
    hote->setFocusProxy(champ);
    return {champ, bouton};
}

void NommeChampAvecBouton(QLineEdit* champ, QToolButton* bouton, const QString& titre)
{
    champ->setAccessibleName(titre);
    bouton->setAccessibleName(QStringLiteral("Parcourir : %1").arg(titre));
}
