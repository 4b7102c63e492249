// SPDX-License-Identifier: GPL-3.0-or-later
// The line reader, and the cutting of lines in memory, against the plain rule
// they must follow, whatever the bytes and wherever they fall relative to the
// 16384-byte blocks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "esd/lecteur.h"
#include "fichier_fuzz.h"

namespace {

std::vector<std::string> LignesAttendues(const std::string& octets)
{
    std::vector<std::string> lignes(1);
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const char c = octets[i];
        if (c == esd::CR || c == esd::LF) {
            lignes.emplace_back();
            if (c == esd::CR && i + 1 < octets.size() && octets[i + 1] == esd::LF)
                ++i;
        } else if (c != 26) {
            lignes.back().push_back(c);
        }
    }
    return lignes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // The first two bytes shift the rest across the block boundaries.
    const std::size_t decalage = (data[0] | (data[1] << 8)) % esd::TailleMax;
    const std::string octets
        = std::string(decalage, 'a') + std::string(reinterpret_cast<const char*>(data + 3), size - 3);
    const fuzz::FichierFuzz fichier(octets);

    std::vector<std::string> lignes;
    std::string s;
    esd::LecteurLignes lecteur;
    if (!lecteur.ouvre(fichier.chemin()))
        std::abort();
    while (lecteur.lis(s))
        lignes.push_back(s);
    if (!s.empty() || lecteur.lis(s) || !lecteur.ferme())
        std::abort();
    const std::vector<std::string> attendues = LignesAttendues(octets);
    if (lignes != attendues)
        std::abort();
    std::string enPlace = octets;
    std::vector<std::string_view> vues;
    esd::DecoupeLignes(enPlace, vues);
    if (!std::equal(vues.begin(), vues.end(), attendues.begin(), attendues.end()))
        std::abort();
    return 0;
}
