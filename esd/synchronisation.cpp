// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/synchronisation.h"

#include <fcntl.h>
#include <unistd.h>

#include "esd/chemins.h"

namespace esd {

// Opens the folder only to give syncfs a descriptor on its file system; an unusable path, a failed
// opening or a failed flush all give false.
bool SynchroniseDisque(const std::string& dossier)
{
    const auto systeme = CheminSysteme(dossier);
    if (!systeme)
        return false;
    const int handle = ::open(systeme->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synchronise = ::syncfs(handle) == 0;
    ::close(handle);
    return synchronise;
}

}  // namespace esd
