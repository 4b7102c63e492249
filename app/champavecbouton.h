#pragma once

#include <utility>

class QLineEdit;
class QToolButton;
class QWidget;

// Fills `hote` with a line edit and, at its right, a 23-pixel browse button.
// The button takes no focus, so Tab goes from field to field as in a form.
std::pair<QLineEdit*, QToolButton*> AssembleChampAvecBouton(QWidget* hote);
