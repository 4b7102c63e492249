// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder listing: the regular files of one folder whose names match a
// mask, sorted by name without regard to letter case, taken afresh each time.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace workflow {

// "*" matches any run, letters a-z/A-Z match either case, every other byte
// matches itself; the whole name must match.
bool CorrespondAuMasque(const std::string& nom, const std::string& masque);

// Sorts names as the listing does: in the collation of `locale` (an ICU
// locale name such as "fr_FR"), the user's when empty, letter case aside.
void TrieNoms(std::vector<std::string>& noms, const std::string& locale = {});

// The order TrieNoms gives `noms`: the positions in `noms` of the first
// name, then of the second, and so on. Sorted on the calling thread alone,
// while the other cores do other work.
std::vector<std::size_t> OrdreDesNoms(const std::vector<const std::string*>& noms, const std::string& locale = {});

// Sorted in the collation of `locale` (an ICU locale name such as "fr_FR");
// empty: the user's locale.
std::vector<std::string> ListeDossier(
    const std::string& dossier, const std::string& masque, const std::string& locale = {});
// The names ListeDossier gives, not sorted, a batch at a time while the
// folder is being read.
void ListeDossierParLots(const std::string& dossier, const std::string& masque,
    const std::function<void(std::vector<std::string>&&)>& chaqueLot);

}  // namespace workflow
