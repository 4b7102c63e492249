// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/vidage_memoire.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace esd {

// Zeroes the soft and hard core-size limits, then clears the process's dumpable flag.
void InterditVidageMemoire()
{
    const rlimit aucun{0, 0};
    ::setrlimit(RLIMIT_CORE, &aucun);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace esd
