// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/sortie_erreur_muette.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace esd {

// Points descriptor 2 at /dev/null for the whole process, keeping a duplicate of the old one that
// the destructor puts back.
SortieErreurMuette::SortieErreurMuette()
{
    std::fflush(stderr);
    const int neant = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (neant < 0)
        return;
    sauvegarde_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (sauvegarde_ >= 0)
        ::dup2(neant, STDERR_FILENO);
    ::close(neant);
}

SortieErreurMuette::~SortieErreurMuette()
{
    // Still -1 when /dev/null could not be opened or the duplicate failed: nothing to restore.
    if (sauvegarde_ < 0)
        return;
    std::fflush(stderr);
    ::dup2(sauvegarde_, STDERR_FILENO);
    ::close(sauvegarde_);
}

}  // namespace esd
