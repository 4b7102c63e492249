// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The application's icon, in each of the sizes it is drawn at.
QIcon IconeTalvorin();
