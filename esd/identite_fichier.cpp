// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/identite_fichier.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "esd/chemins.h"

namespace esd {

namespace {

std::int64_t Nanosecondes(const struct timespec& temps)
{
    return static_cast<std::int64_t>(temps.tv_sec) * 1000000000 + temps.tv_nsec;
}

std::optional<IdentiteFichier> IdentiteDe(const struct stat& etat)
{
    if (!S_ISREG(etat.st_mode))
        return std::nullopt;
    return IdentiteFichier{static_cast<std::uint64_t>(etat.st_dev), static_cast<std::uint64_t>(etat.st_ino),
        static_cast<std::uint64_t>(etat.st_size), Nanosecondes(etat.st_mtim), Nanosecondes(etat.st_ctim)};
}

}  // namespace

std::string IdentiteFichier::texte() const
{
    return std::to_string(peripherique) + ':' + std::to_string(inode) + ':' + std::to_string(taille) + ':'
        + std::to_string(modification) + ':' + std::to_string(changement);
}

std::optional<IdentiteFichier> IdentiteDuFichier(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    struct stat etat {};
    if (!systeme || ::stat(systeme->c_str(), &etat) != 0)
        return std::nullopt;
    return IdentiteDe(etat);
}

std::optional<IdentiteFichier> IdentiteDuHandle(int handle)
{
    struct stat etat {};
    if (handle < 0 || ::fstat(handle, &etat) != 0)
        return std::nullopt;
    return IdentiteDe(etat);
}

std::optional<IdentiteFichier> IdentiteDansDossier(int dossier, const std::string& nom)
{
    struct stat etat {};
    if (dossier < 0 || nom.find('\0') != std::string::npos || ::fstatat(dossier, nom.c_str(), &etat, 0) != 0)
        return std::nullopt;
    return IdentiteDe(etat);
}

}  // namespace esd
