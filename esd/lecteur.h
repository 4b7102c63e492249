// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line reader: one file at a time, read in 16384-byte blocks. A line ends at
// each CR; LF and byte 26 are dropped wherever they stand.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "esd/fichier.h"

namespace esd {

inline constexpr int TailleMax = 16384;
inline constexpr char CR = 13;
inline constexpr char LF = 10;

// The lines of bytes held whole in memory, by the same rule, as views of
// them: a line's LF and 26 bytes are dropped by moving its other bytes within
// it, so that no line is copied. `lignes` is filled afresh.
void DecoupeLignes(std::span<char> octets, std::vector<std::string_view>& lignes);

class LecteurLignes {
public:
    LecteurLignes() = default;
    LecteurLignes(const LecteurLignes&) = delete;
    LecteurLignes& operator=(const LecteurLignes&) = delete;
    ~LecteurLignes();

    bool ouvre(const std::string& chemin);
    bool lis(std::string& s);
    bool ferme();

private:
    void commence();
    // The next block of the source: bytes read, 0 at its end, -1 on a failed read.
    long lisSource();
    bool litPremierBloc();
    void litBloc();
    // Next `octet` from `debut` on, remembered until passed, so that finding
    // every line end of a block costs one scan of it whatever its content.
    const char* prochain(char octet, const char* debut, const char* fin, const char*& memoire);

    char buff_[TailleMax];
    int niv_ = 0;  // bytes of the block read last, -1 after a failed read
    int pt_ = 1;  // 1-based position of the byte examined last
    Fichier fichier_;
    std::uint64_t position_ = 0;  // in the file, of the next block
    bool erreur_ = false;
    const char* prochainCR_ = nullptr;
};

}  // namespace esd
