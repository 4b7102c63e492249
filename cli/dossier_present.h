// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of talvorin-cli shares.

#include <string>

// The exit statuses scripts rely on, as the man page gives them.
inline constexpr int SortieReussie = 0;
// Nothing could be done: a folder missing or unusable, a file not written.
inline constexpr int SortieErreur = 1;
inline constexpr int SortieUsage = 2;
// Done, but some messages could not be read whole or their answers not
// written: the next collection tries them again.
inline constexpr int SortieIncomplete = 3;

// A folder that does not exist would give an empty result that looks like
// success; a batch job must hear of it (on standard error).
bool DossierPresent(const std::string& dossier);
