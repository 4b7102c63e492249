// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The letters of Latin names ranked as a collator ranks them at its first
// level, learnt from the collator itself: a name's ranks, compared byte for
// byte, order most names of a folder as the collator does, for a fraction
// of a call to it.

#include <array>
#include <string>
#include <string_view>

#include <unicode/coll.h>

namespace workflow {

class RangsPrimaires {
public:
    explicit RangsPrimaires(const icu::Collator& collateur);

    // The ranks of the name's characters, those the first level ignores left
    // out, up to the first character the table does not hold (another
    // script, a byte that is not UTF-8). Only a presumption of the
    // collator's order: contractions and expansions are not known here.
    std::string cle(std::string_view nom) const;

private:
    static constexpr char32_t Fin = 0x250;  // up to Latin Extended-B
    static constexpr unsigned char Inconnu = 0;
    static constexpr unsigned char Ignore = 255;
    std::array<unsigned char, Fin> rangs_{};
};

}  // namespace workflow
