// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workflow/tableau.h"

namespace workflow {

// Every line break an editor can hold (CR LF, CR, LF, U+2028 LINE SEPARATOR,
// U+2029 PARAGRAPH SEPARATOR) as the CR LF that the line reader ends lines at.
std::string SautsDeLigneCRLF(std::string_view texte);

// The answer being corrected. The file and row are remembered at opening, so
// that a save can only ever write the file that was opened.
class Correction {
public:
    // The text of the answer text file that row `ligne` was read from, as
    // UTF-8 for the editor: bytes that are not UTF-8 are read as
    // Windows-1252. Throws ErreurFichier (the file that cannot be opened, and
    // what to do) for the header row or a file that is gone.
    std::string ouvre(const TableauDepouillement& tableau, int ligne);

    // Replaces the opened file's content with the editor's `texte` (all or
    // nothing; line breaks as CR LF; the bytes read when the text is the one
    // opened) and extracts its fields again into the opened row, growing the
    // column count without headers. Throws ErreurFichier, leaving file and
    // row untouched, when nothing was opened, when a tally has rebuilt the
    // table since, when the corrected sender names the file of another
    // answer, holds no address or the address of another row, or when the
    // file cannot be created or its writing stops part-way.
    void enregistre(TableauDepouillement& tableau, std::string_view texte);

    // Then, when the corrected sender names another file, gives the file that
    // name and its row the file. Throws ErreurFichier (naming the new name)
    // when it cannot; the row keeps its file.
    void renomme(TableauDepouillement& tableau);

    // The row opened last, if any.
    std::optional<int> ligne() const;

private:
    struct Ouverte {
        std::string dossier;
        std::string fichier;  // name in `dossier`, as the row records it
        std::string nomExpediteur;  // file name the row's sender gave at opening
        std::string adresse;  // the address in the sender saved last, in lower case
        int ligne;
        std::uint64_t generation;
        std::string octets;  // as last read or written
        std::string texte;  // the same as the editor shows it, CR LF line breaks
    };
    std::string chemin() const;
    // Throws when the file name `nom` is another answer's.
    void refuseUnNomPris(const std::string& nom) const;
    // Throws when the corrected `expediteur` holds no address, or the address
    // of another row of `tableau`.
    void refuseUneAdresse(const TableauDepouillement& tableau, const std::string& expediteur) const;

    std::optional<Ouverte> ouverte_;
    std::optional<std::string> nouveauNom_;  // file name the corrected sender gives
};

}  // namespace workflow
