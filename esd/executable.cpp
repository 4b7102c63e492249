// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/executable.h"

#include <filesystem>
#include <system_error>

namespace esd {

std::string DossierDeLExecutable()
{
    std::error_code erreur;
    const std::filesystem::path chemin = std::filesystem::read_symlink("/proc/self/exe", erreur);
    if (erreur || !chemin.has_parent_path())
        return {};
    return chemin.parent_path().string() + "/";
}

}  // namespace esd
