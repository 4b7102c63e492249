// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's own texts (its dialogs, the text fields' context menu) in French like
// the rest of the window, whatever the system's language; false when Qt's
// French translations are not installed.
bool TraduitQtEnFrancais();
