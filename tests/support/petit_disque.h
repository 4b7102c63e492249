// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/mount.h>

#include "support/dossier_temporaire.h"

namespace test {

// A disk of `octets` bytes of its own (a tmpfs), mounted while it lives: it
// fills as a real disk does. Only the administrator may mount one; a test
// without it is skipped (see monte()).
class PetitDisque {
public:
    explicit PetitDisque(std::size_t octets)
    {
        const std::string options = "size=" + std::to_string(octets) + ",mode=0755";
        monte_ = ::mount("tmpfs", racine_.chemin().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~PetitDisque()
    {
        if (monte_)
            ::umount2(racine_.chemin().c_str(), MNT_DETACH);
    }
    PetitDisque(const PetitDisque&) = delete;
    PetitDisque& operator=(const PetitDisque&) = delete;

    bool monte() const { return monte_; }
    std::string operator/(const std::string& nom) const { return racine_ / nom; }

private:
    DossierTemporaire racine_;
    bool monte_ = false;
};

}  // namespace test
