// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

// Hands the model tableau_, which is declared first and so already constructed.
Session::Session(QObject* parent) : QObject(parent), modele_(tableau_)
{
}
