// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tells a file's bytes apart without reading them: the same file of the
// same file system, of the same size, neither written nor changed since (the
// times to the nanosecond, as the file system keeps them).

#include <cstdint>
#include <optional>
#include <string>

namespace esd {

struct IdentiteFichier {
    std::uint64_t peripherique = 0;
    std::uint64_t inode = 0;
    std::uint64_t taille = 0;
    // Nanoseconds since 1970: last write of the bytes, last change of the
    // file (a write, a rename, a change of rights).
    std::int64_t modification = 0;
    std::int64_t changement = 0;

    bool operator==(const IdentiteFichier&) const = default;
    // One line of printable ASCII, for a file that keeps it.
    std::string texte() const;
};

// The regular file at `chemin`, links followed; nothing for anything else.
std::optional<IdentiteFichier> IdentiteDuFichier(const std::string& chemin);
// The same for an open file, and for the entry `nom` of an open folder.
std::optional<IdentiteFichier> IdentiteDuHandle(int handle);
std::optional<IdentiteFichier> IdentiteDansDossier(int dossier, const std::string& nom);

}  // namespace esd
