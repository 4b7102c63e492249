// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/fichier_garde.h"

#include <utility>

#include "esd/handles_gardes.h"

namespace esd {

FichierGarde::FichierGarde(Fichier&& fichier)
{
    if (fichier.ouvert() && PrendsHandleGarde())
        handle_.store(std::exchange(fichier.handle_, -1), std::memory_order_relaxed);
}

FichierGarde::FichierGarde(FichierGarde&& autre) noexcept
    : handle_(autre.handle_.exchange(-1, std::memory_order_relaxed))
{
}

FichierGarde& FichierGarde::operator=(FichierGarde&& autre) noexcept
{
    if (this != &autre) {
        prends();  // closed as soon as taken
        handle_.store(autre.handle_.exchange(-1, std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return *this;
}

FichierGarde::~FichierGarde()
{
    prends();  // closed as soon as taken
}

std::optional<IdentiteFichier> FichierGarde::identite() const
{
    return IdentiteDuHandle(handle_.load(std::memory_order_relaxed));
}

Fichier FichierGarde::prends()
{
    const int handle = handle_.exchange(-1, std::memory_order_relaxed);
    if (handle >= 0)
        RendsHandleGarde();
    return Fichier(handle);
}

}  // namespace esd
