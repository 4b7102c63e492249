// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder held by one run of the program at a time (the working folder
// while answers are filed, a local copy while it is downloaded into and
// read): another run waits for it. The lock is the system's, on the folder
// itself: nothing is written, and a run that ends, however it ends, lets go.

#include <string>

namespace esd {

class VerrouDossier {
public:
    // Waits for the folder; a folder that cannot be opened is not held, and
    // whatever then fails is said by the one that uses it.
    explicit VerrouDossier(const std::string& dossier);
    VerrouDossier(const VerrouDossier&) = delete;
    VerrouDossier& operator=(const VerrouDossier&) = delete;
    ~VerrouDossier();

private:
    int descripteur_ = -1;
};

}  // namespace esd
