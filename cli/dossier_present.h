// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of talvorin-cli shares.

#include <string>

#include "cli/sorties.h"

// A folder that does not exist would give an empty result that looks like
// success; a batch job must hear of it (on standard error).
bool DossierPresent(const std::string& dossier);
// The same for the mail to collect, which may also be one file: an mbox
// (/var/mail/USER, a Thunderbird folder) or one saved message.
bool CourrierPresent(const std::string& courrier);
