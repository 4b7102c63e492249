// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/fichiers_du_fil.h"

#include <dirent.h>
#include <sched.h>

namespace esd {

void FichiersPropresAuFil()
{
    if constexpr (TablesDeFichiersParFil)
        (void)::unshare(CLONE_FILES);
}

bool SeulFilDuProgramme()
{
    // One entry per thread, besides "." and "..".
    DIR* fils = ::opendir("/proc/self/task");
    if (!fils)
        return false;
    int entrees = 0;
    while (::readdir(fils) && entrees <= 3)
        ++entrees;
    ::closedir(fils);
    return entrees == 3;
}

}  // namespace esd
