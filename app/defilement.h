// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Moves the page's controls, at their places, into a scroll area that fills
// the page: on a screen smaller than the window the page scrolls, so every
// control can still be reached. With room for its controls, the page shows
// as before, without scroll bars.
void RendDefilable(QWidget* page);
