// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/fichier_en_attente.h"

#include <unistd.h>
#include <utility>

#include "esd/handles_gardes.h"

namespace esd {

namespace {

// An anonymous file is named through /proc (see Dossier::nomme): none
// without.
bool AnonymesNommables()
{
    static const bool nommables = ::access("/proc/self/fd", X_OK) == 0;
    return nommables;
}

}  // namespace

bool FichierEnAttente::ReserveAnonyme()
{
    return AnonymesNommables() && PrendsHandleGarde();
}

void FichierEnAttente::RendsAnonyme()
{
    RendsHandleGarde();
}

void FichierEnAttente::fermeAnonyme()
{
    if (handle_ < 0)
        return;
    ::close(std::exchange(handle_, -1));
    RendsAnonyme();
}

FichierEnAttente::FichierEnAttente(FichierEnAttente&& autre) noexcept
    : handle_(std::exchange(autre.handle_, -1)), temporaire_(std::exchange(autre.temporaire_, std::string()))
{
}

FichierEnAttente& FichierEnAttente::operator=(FichierEnAttente&& autre) noexcept
{
    if (this != &autre) {
        fermeAnonyme();
        handle_ = std::exchange(autre.handle_, -1);
        temporaire_ = std::exchange(autre.temporaire_, std::string());
    }
    return *this;
}

FichierEnAttente::~FichierEnAttente()
{
    fermeAnonyme();
}

}  // namespace esd
