// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of talvorin-cli shares.

#include <string>

#include "cli/sorties.h"

// A folder that does not exist would give an empty result that looks like
// success; a batch job must hear of it (on standard error).
bool DossierPresent(const std::string& dossier);
