// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// talvorin-cli relance DOSSIER LISTE: keeps the list of people asked for the
// reference and prints those who have not answered, one address a line.
int Relance(const std::string& dossier, const std::string& liste);
