// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server's side of an IMAP conversation, read as untrusted input: a
// response is handed over only once complete, every literal and every line
// is bounded, lists are nested only so deep, and anything else is told as
// malformed rather than guessed at.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parsing {

// One value of a response: an atom or number, a string (quoted or literal),
// NIL, or a parenthesised list.
struct ValeurImap {
    enum class Genre { Atome, Chaine, Nil, Liste };
    Genre genre = Genre::Atome;
    std::string texte;
    std::vector<ValeurImap> liste;
};

struct ReponseImap {
    // "*" for untagged data, "+" for a continuation, else the command's tag.
    std::string etiquette;
    // OK, NO, BAD, BYE or PREAUTH in capitals for a status response, else
    // empty.
    std::string statut;
    // A status response's bracketed code ("UIDVALIDITY 7", "NONEXISTENT")
    // and its human text.
    std::string code;
    std::string texte;
    // The values of a data response, tag excluded ("3", "FETCH", (…)).
    std::vector<ValeurImap> valeurs;
};

class LecteurReponsesImap {
public:
    // A literal longer than `limiteLitteral` makes the response malformed:
    // no message is ever held whole beyond that size.
    explicit LecteurReponsesImap(std::size_t limiteLitteral);

    // Bounds the literals of the responses not begun yet, for an answer
    // known to be smaller than the limit given at first.
    void fixeLimiteLitteral(std::size_t limite) { limiteLitteral_ = limite; }

    void ajoute(std::string_view octets);

    enum class Resultat { Complete, Incomplete, Malformee };
    // The next whole response, taken out of what was received.
    Resultat suivante(ReponseImap& reponse);
    // Whether the last Malformee came from a literal over the limit, told
    // as soon as its size was read.
    bool litteralTropLong() const { return litteralTropLong_; }

private:
    std::size_t finDeReponse(bool& malformee);

    std::string tampon_;
    // Start of the response not yet handed over, of the line being looked
    // at, and where the search for its end goes on.
    std::size_t debut_ = 0;
    std::size_t ligne_ = 0;
    std::size_t recherche_ = 0;
    std::uint64_t litteraux_ = 0;
    std::size_t limiteLitteral_;
    bool litteralTropLong_ = false;
};

// Longest line outside literals, and deepest nesting of lists, accepted.
inline constexpr std::size_t LimiteLigneImap = 1 << 20;
inline constexpr std::size_t ProfondeurMaxImap = 16;

// Whether the text can be sent as a quoted IMAP string (printable ASCII
// only), and that string.
bool ChaineImapPermise(std::string_view texte);
std::string ChaineImapQuotee(std::string_view texte);

}  // namespace parsing
