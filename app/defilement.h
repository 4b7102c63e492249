#pragma once

class QScrollArea;
class QSize;
class QWidget;

// Moves the page's controls, at their places, into a scroll area that fills
// the page: on a screen smaller than the window the page scrolls, so every
// control can still be reached. `tailleContenu` is the area the layout gives
// the controls; the page shows it whole whenever it has that room.
QScrollArea* RendDefilable(QWidget* page, const QSize& tailleContenu);
