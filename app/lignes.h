// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <string>
#include <vector>

// The core's UTF-8 lines as the window shows them, without the controls that
// change the direction of the text.
QStringList Lignes(const std::vector<std::string>& lignes);
