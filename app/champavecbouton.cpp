#include "champavecbouton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

std::pair<QLineEdit*, QToolButton*> AssembleChampAvecBouton(QWidget* hote)
{
    auto* champ = new QLineEdit(hote);
    auto* bouton = new QToolButton(hote);
    bouton->setText(QStringLiteral("..."));
    bouton->setFixedWidth(23);
    bouton->setFocusPolicy(Qt::NoFocus);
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
