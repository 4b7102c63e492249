// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/memoire.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace esd {

// Rounds the start up and the end down to page bounds, as madvise needs an aligned start; a buffer
// without one whole page is skipped, and a refusal is ignored.
void ConseilleGrandesPages(void* debut, std::size_t taille)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto adresse = reinterpret_cast<std::uintptr_t>(debut);
    const std::uintptr_t premier = (adresse + page - 1) / page * page;
    const std::uintptr_t fin = (adresse + taille) / page * page;
    if (fin > premier)
        ::madvise(reinterpret_cast<void*>(premier), fin - premier, MADV_HUGEPAGE);
}

}  // namespace esd
