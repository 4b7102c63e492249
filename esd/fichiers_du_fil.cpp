// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/fichiers_du_fil.h"

#include <sched.h>

namespace esd {

void FichiersPropresAuFil()
{
    (void)::unshare(CLONE_FILES);
}

}  // namespace esd
