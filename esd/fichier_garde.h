// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened for a first look and kept open until it is read: it is
// neither looked up nor opened a second time, and the file read is the one
// looked at, whatever has taken its name since. Each holds one of the
// handles the process may keep (see PrendsHandleGarde).

#include <atomic>

#include "esd/fichier.h"
#include "esd/identite_fichier.h"

namespace esd {

class FichierGarde {
public:
    FichierGarde() = default;
    // Keeps `fichier` open when the process may keep one handle more,
    // closes it otherwise.
    explicit FichierGarde(Fichier&& fichier);
    // Never while another thread takes the file.
    FichierGarde(FichierGarde&& autre) noexcept;
    FichierGarde& operator=(FichierGarde&& autre) noexcept;
    FichierGarde(const FichierGarde&) = delete;
    FichierGarde& operator=(const FichierGarde&) = delete;
    ~FichierGarde();

    // The file, to one thread alone, however many ask at once: closed to the
    // others, and when it was not kept.
    Fichier prends();
    // What the kept file is, without taking it; nothing when it was not
    // kept or is taken. Only on the thread that will take it.
    std::optional<IdentiteFichier> identite() const;

private:
    std::atomic<int> handle_{-1};
};

}  // namespace esd
