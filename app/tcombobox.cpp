// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcombobox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // A text the box puts in place (an item chosen, an item's text set) is
    // shown from its start; a text being typed keeps its cursor.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!lineEdit()->isModified())
            montreDebut();
    });
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void TComboBox::montreDebut()
{
    lineEdit()->setCursorPosition(0);
}

void TComboBox::showPopup()
{
    QAbstractItemView* liste = view();
    int largeur = liste->sizeHintForColumn(0) + 2 * liste->frameWidth();
    if (count() > maxVisibleItems())
        largeur += liste->verticalScrollBar()->sizeHint().width();
    liste->setMinimumWidth(largeur);
    QComboBox::showPopup();
}

void TComboBox::focusInEvent(QFocusEvent* evenement)
{
    QComboBox::focusInEvent(evenement);
    // Tab selects the whole text, cursor at its end: keep it selected, but
    // from the end back to the start, so that the start shows.
    if (lineEdit()->selectedText() == lineEdit()->text()) {
        const int longueur = static_cast<int>(lineEdit()->text().size());
        lineEdit()->setSelection(longueur, -longueur);
    }
}
