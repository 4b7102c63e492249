// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the exported files and the measure it is reserved by.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "esd/fichier.h"
#include "workflow/tableau.h"

namespace workflow {

enum class Codage { Utf8, Windows };

// The text of an exported file, built in memory or, given a file, written
// into it block by block as it grows: a large export then never holds its
// whole text, whose fresh memory would cost as much as the writing.
class TexteExporte {
public:
    // In memory, reserved by the size it is expected to reach.
    TexteExporte(Codage codage, std::size_t taillePrevue);
    TexteExporte(Codage codage, esd::FichierRemplacant& fichier);

    Codage codage() const { return codage_; }
    // Markup, separators, numbers: ASCII, the same in both encodings.
    void ajoute(std::string_view ascii) { octets_.append(ascii); }
    // UTF-8 text; in Windows-1252 a character the code
    // page lacks becomes "?", and the cell being written counts as altered.
    void ajouteTexte(std::string_view utf8);
    // A cell's text with every `cherche`
    // made `par` (both ASCII): one pass over the text.
    void ajouteCellule(std::string_view cellule, char cherche, char par);
    // Ends the text of one cell of the table.
    void finDeCellule()
    {
        cellulesAlterees_ += perdusDansLaCellule_ != 0;
        perdusDansLaCellule_ = 0;
    }
    // How many cells lost characters to the code page.
    std::size_t cellulesAlterees() const { return cellulesAlterees_; }
    void finDeLigne()
    {
        octets_.append("\r\n");
        if (fichier_ && octets_.size() >= Bloc)
            vide();
    }

    // The text built in memory.
    std::string prends() { return std::move(octets_); }
    // The rest of the text written and the file put in place.
    esd::ResultatEcriture termine();

private:
    static constexpr std::size_t Bloc = std::size_t(1) << 20;
    void vide();

    Codage codage_;
    std::string octets_;
    esd::FichierRemplacant* fichier_;
    std::size_t perdusDansLaCellule_ = 0;
    std::size_t cellulesAlterees_ = 0;
};

// U+FFFD, what stands in place of a character XML 1.0 forbids.
inline constexpr std::string_view Remplacant = "\xEF\xBF\xBD";
// In UTF-8 text, the length of the character at `p` when XML 1.0 forbids it
// (a C0 control other than tab, LF and CR; U+FFFE; U+FFFF), otherwise 0.
std::size_t InterditEnXml(const char* p, const char* fin);

// How many cells of the table hold text, and how many bytes they hold: what
// the exports reserve their text by.
struct Mesure {
    std::size_t cellules = 0;
    std::size_t octets = 0;
};

Mesure MesureCellules(const TableauDepouillement& tableau);

}  // namespace workflow
