// SPDX-License-Identifier: GPL-3.0-or-later
#include "page.h"

#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "session.h"

Page::Page(Session& session, const QString& nom, QWidget* parent)
    : QWidget(parent), session_(session), surface_(new QWidget)
{
    setObjectName(nom);
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(nom + QStringLiteral("Defilement"));
    defilement->setFrameShape(QFrame::NoFrame);
    // The scroll area follows the focus by itself; it is no stop of the Tab key.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setWidgetResizable(true);
    defilement->setWidget(surface_);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(defilement);
}

QString Page::titre() const
{
    return surface_->windowTitle();
}

void Page::disposeControles()
{
    surface_->resize(surface_->sizeHint());
    surface_->layout()->activate();
}

void Page::signaleEchec()
{
    emit session_.echec();
}
