// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file written whole into a folder that waits for its name (see
// Dossier::ecritEnAttente): an anonymous file of the folder held open,
// which vanishes with its handle, or, where the system gives none, a file
// under a temporary name.

#include <string>

namespace esd {

class FichierEnAttente {
public:
    FichierEnAttente() = default;
    FichierEnAttente(FichierEnAttente&& autre) noexcept;
    FichierEnAttente& operator=(FichierEnAttente&& autre) noexcept;
    FichierEnAttente(const FichierEnAttente&) = delete;
    FichierEnAttente& operator=(const FichierEnAttente&) = delete;
    // An anonymous file is gone with its handle; a temporary name stays
    // until its folder removes it.
    ~FichierEnAttente();

    bool ecrit() const { return handle_ >= 0 || !temporaire_.empty(); }

private:
    friend class Dossier;
    // Takes one of the anonymous files the process may hold open at once;
    // false when all are taken, or when the system gives none a name.
    static bool ReserveAnonyme();
    static void RendsAnonyme();
    void fermeAnonyme();

    int handle_ = -1;
    std::string temporaire_;
};

}  // namespace esd
