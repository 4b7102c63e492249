#include "defilement.h"

#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea* RendDefilable(QWidget* page, const QSize& tailleContenu)
{
    const QList<QWidget*> controles = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);

    auto* defilement = new QScrollArea(page);
    defilement->setObjectName(page->objectName() + QStringLiteral("Defilement"));
    defilement->setFrameShape(QFrame::NoFrame);
    // The scroll area follows the focus by itself; it is no stop of the Tab key.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setWidgetResizable(true);
    auto* contenu = new QWidget;
    contenu->setMinimumSize(tailleContenu);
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
    return defilement;
}
