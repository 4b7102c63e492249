#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "workflow/tableau.h"

namespace workflow {

// The answer being corrected. The file and row are remembered at opening, so
// that a save can only ever write the file that was opened.
class Correction {
public:
    // Content of the answer text file behind `ligne`: the tally folder joined
    // with the row's cleaned sender and ".txt". Throws ErreurFichier
    // ("Unable to open file "...").
    std::string ouvre(const TableauDepouillement& tableau, int ligne);

    // Replaces the opened file's content with `octets` (all or nothing),
    // extracts its fields again into the opened row, growing the column count
    // without headers. Throws ErreurFichier, leaving file and row untouched,
    // when nothing was opened, when a tally has rebuilt the table since, or
    // when the file cannot be written ("Unable to create file "..."",
    // "Stream write error").
    void enregistre(TableauDepouillement& tableau, const std::string& octets);

    // Then, when the corrected sender names another file, gives the file that
    // name; never over an existing file. Throws ErreurFichier
    // ("Unable to create file "..."" with the new name) when it cannot.
    void renomme();

    // The row opened last, if any.
    std::optional<int> ligne() const;

private:
    struct Ouverte {
        std::string fichier;  // as it stands in the folder
        std::string dossier;
        std::string nom;      // as the sender gives it
        int ligne;
        std::uint64_t generation;
    };
    std::optional<Ouverte> ouverte_;
    std::optional<std::string> nouveauNom_;  // file name the corrected sender gives
};

} // namespace workflow
