// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// The standard report of an error that escapes a handler: the handler stops
// where the error arose, a message box shows the error's text, and the
// window stays open as the handler left it. Returns false when an error was
// reported.
bool RapporteErreurs(QWidget* fenetre, const std::function<void()>& gestionnaire);
