// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line reader: one file at a time, read in 16384-byte blocks. A line ends at
// CR LF, at a lone CR and at a lone LF alike, whichever editor wrote the
// file; byte 26 is dropped wherever it stands.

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
// them: a line's 26 bytes are dropped by moving its other bytes within it,
// so that no line is copied. `lignes` is filled afresh.
void DecoupeLignes(std::span<char> octets, std::vector<std::string_view>& lignes);

// The next line end of a text from a place on: each of CR and LF is looked
// for once and remembered until passed, so that finding every line end costs
// one scan of the text whatever its content.
class ProchaineFin {
public:
    // The first CR or LF of [debut, fin), or `fin`.
    const char* dans(const char* debut, const char* fin);

private:
    static const char* prochain(char octet, const char* debut, const char* fin, const char*& memoire);

    const char* cr_ = nullptr;
    const char* lf_ = nullptr;
};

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

    char buff_[TailleMax];
    int niv_ = 0;  // bytes of the block read last, -1 after a failed read
    int pt_ = 1;  // 1-based position of the byte examined last
    Fichier fichier_;
    std::uint64_t position_ = 0;  // in the file, of the next block
    bool erreur_ = false;
    // The line delivered last ended with a CR: a LF right after it is part of that end.
    bool apresCR_ = false;
    ProchaineFin fins_;
};

}  // namespace esd
