// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/bibliotheque.h"

#include <dlfcn.h>

namespace esd {

void* ChargeBibliotheque(const char* nom)
{
    return ::dlopen(nom, RTLD_NOW | RTLD_LOCAL);
}

void* Symbole(void* bibliotheque, const char* nom)
{
    return bibliotheque ? ::dlsym(bibliotheque, nom) : nullptr;
}

}  // namespace esd
