#pragma once
// The text of the exported files and the measure it is reserved by.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "workflow/tableau.h"

namespace workflow {

enum class Codage { Utf8, Windows };

// The text of an exported file, built whole in memory. In Windows-1252 a line
// holding text that the conversion refuses is left empty, and only that line:
// the same as converting each finished line, without a second pass over the
// text. Markup and separators are ASCII, so they cannot split a character.
class TexteExporte {
public:
    TexteExporte(Codage codage, std::size_t taillePrevue);

    // Markup, separators, numbers: ASCII, the same in both encodings.
    void ajoute(std::string_view ascii)
    {
        if (!refusee_)
            octets_.append(ascii);
    }
    // Text taken from a cell.
    void ajouteTexte(std::string_view texte);
    void finDeLigne();

    std::string prends() { return std::move(octets_); }

private:
    Codage codage_;
    std::string octets_;
    std::size_t debutLigne_ = 0;
    bool refusee_ = false;
};

// How many cells of the table hold text, and how many bytes they hold: what
// the exports reserve their text by.
struct Mesure {
    std::size_t cellules = 0;
    std::size_t octets = 0;
};

Mesure MesureCellules(const TableauDepouillement& tableau);

} // namespace workflow
