// SPDX-License-Identifier: GPL-3.0-or-later
#include "defilement.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Room kept beyond the rightmost and lowest controls.
constexpr int Marge = 2;

}  // namespace

void RendDefilable(QWidget* page)
{
    const QList<QWidget*> controles = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);

    auto* defilement = new QScrollArea(page);
    defilement->setObjectName(page->objectName() + QStringLiteral("Defilement"));
    defilement->setFrameShape(QFrame::NoFrame);
    // The scroll area follows the focus by itself; it is no stop of the Tab key.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setWidgetResizable(true);
    auto* contenu = new QWidget;
    defilement->setWidget(contenu);
    auto* disposition = new QVBoxLayout(page);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(defilement);

    // The content is already inside the window, so the controls keep their
    // place in the Tab order; a new parent hides a widget until told otherwise.
    for (QWidget* controle : controles) {
        const bool cache = controle->isHidden();
        controle->setParent(contenu);
        controle->setHidden(cache);
    }
    // Scroll only as far as the controls reach: a page scrolls in one
    // direction when the window lacks room in that one only.
    const QRect etendue = contenu->childrenRect();
    contenu->setMinimumSize(etendue.right() + 1 + Marge, etendue.bottom() + 1 + Marge);
}
