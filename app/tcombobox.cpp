// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcombobox.h"

#include <QAbstractItemView>
#include <QScrollBar>

// Keeps the tooltip equal to the current text, and widens the list just before it opens.
TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void TComboBox::showPopup()
{
    QAbstractItemView* liste = view();
    int largeur = liste->sizeHintForColumn(0) + 2 * liste->frameWidth();
    // With more items than fit, the vertical scroll bar needs width too.
    if (count() > maxVisibleItems())
        largeur += liste->verticalScrollBar()->sizeHint().width();
    liste->setMinimumWidth(largeur);
    QComboBox::showPopup();
}
