// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder listing: the regular files of one folder whose names match a
// mask, sorted by name without regard to letter case, taken afresh each time.

#include <string>
#include <vector>

namespace workflow {

// "*" matches any run, letters a-z/A-Z match either case, every other byte
// matches itself; the whole name must match.
bool CorrespondAuMasque(const std::string& nom, const std::string& masque);

// Sorts names as the listing does: in the collation of `locale` (an ICU
// locale name such as "fr_FR"), the user's when empty, letter case aside.
void TrieNoms(std::vector<std::string>& noms, const std::string& locale = {});

// Sorted in the collation of `locale` (an ICU locale name such as "fr_FR");
// empty: the user's locale.
std::vector<std::string> ListeDossier(
    const std::string& dossier, const std::string& masque, const std::string& locale = {});

}  // namespace workflow
