// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/verrou_dossier.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "esd/chemins.h"

namespace esd {

// Opens the folder and waits for an exclusive lock on its descriptor, which the destructor closes,
// releasing the lock.
VerrouDossier::VerrouDossier(const std::string& dossier)
{
    const auto chemin = CheminSysteme(dossier);
    if (!chemin)
        return;
    descripteur_ = ::open(chemin->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descripteur_ < 0)
        return;
    // A signal may interrupt the wait, which then resumes; other errors end it.
    while (::flock(descripteur_, LOCK_EX) != 0 && errno == EINTR) {}
}

VerrouDossier::~VerrouDossier()
{
    if (descripteur_ >= 0)
        ::close(descripteur_);
}

}  // namespace esd
