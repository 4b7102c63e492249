// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths as this platform spells them. Names are UTF-8 here.

#include <optional>
#include <string>

namespace esd {

#ifdef _WIN32
inline constexpr char SeparateurChemin = '\\';
#else
inline constexpr char SeparateurChemin = '/';
#endif

// Appends the separator to a non-empty folder that lacks it, then the name.
std::string JoinsChemin(const std::string& dossier, const std::string& nom);

// The folder part of a path, its separator kept; "." when it has none.
std::string DossierDuChemin(const std::string& chemin);

// The path as the file system must see it, or nothing when no file can bear it
// (a NUL byte would silently cut it short).
std::optional<std::string> CheminSysteme(const std::string& cheminUtf8);

// The path from the root, links resolved, for the same file or folder
// however it was named; as given when it cannot be resolved.
std::string CheminAbsolu(const std::string& chemin);

// The user's home folder; empty when the environment names none.
std::string DossierPersonnel();

}  // namespace esd
