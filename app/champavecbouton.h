// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

class QLineEdit;
class QString;
class QToolButton;
class QWidget;

// Fills `hote` with a line edit and, at its right, a 23-pixel browse button.
// Tab goes from the field to its button, so the keyboard alone reaches the
// browser; Alt+Down in the field clicks the button too, as it opens a
// drop-down list.
std::pair<QLineEdit*, QToolButton*> AssembleChampAvecBouton(QWidget* hote);

// Names the field and its button after `titre`, for screen readers.
void NommeChampAvecBouton(QLineEdit* champ, QToolButton* bouton, const QString& titre);
