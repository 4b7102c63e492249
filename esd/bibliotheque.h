// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library loaded when it is first needed, not at the program's start.

namespace esd {

// The library of that name (its soname), loaded once for the whole process
// and never unloaded; nothing when it cannot be loaded.
void* ChargeBibliotheque(const char* nom);
// The address of a symbol of a loaded library; nothing when it lacks it.
void* Symbole(void* bibliotheque, const char* nom);

}  // namespace esd
