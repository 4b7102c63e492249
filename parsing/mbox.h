// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mail stores that keep a whole folder in one file, each message after a
// "From " line (Thunderbird's folders, mbox exports, mutt).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parsing {

// True when the text begins with a "From " line naming a sender and a date.
bool EstMbox(std::string_view debut);

struct PlageMessage {
    std::uint64_t debut;
    std::uint64_t longueur;
    // Where its "From " line starts, and where the next one starts (or the
    // store ends): read back later, the message is taken only if separators
    // still stand there, so that a store rewritten meanwhile is never read at
    // the wrong places.
    std::uint64_t separateur;
    std::uint64_t suivant;

    bool operator==(const PlageMessage&) const = default;
};

// Splits an mbox given piece by piece in its order, holding no more than the
// line in hand: a store of any size is walked through in bounded memory.
class DecoupeurMbox {
public:
    void ajoute(std::string_view morceau);
    // The messages, without their "From " lines and the blank line that ends
    // each; the store ends here.
    std::vector<PlageMessage> termine();

private:
    void traiteLigne(std::string_view texte);

    std::vector<PlageMessage> messages_;
    std::string ligneEntamee_;
    std::uint64_t position_ = 0;
    std::uint64_t debutMessage_ = 0;
    std::uint64_t separateur_ = 0;
    bool dansUnMessage_ = false;
    // A separator stands at the start or after a blank line: a body line
    // that a careless store left unescaped rarely follows one.
    bool apresBlanc_ = true;
    bool precedenteFinitParCR_ = false;
};

// A message as it was before the store escaped its body lines that begin
// with "From " (">From ", ">>From ", …: one ">" goes).
std::string DesechappeFrom(std::string_view message);

}  // namespace parsing
