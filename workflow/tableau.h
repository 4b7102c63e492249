#pragma once
// The tally table: a header row, then one row per answer. Every row keeps its
// cells in one byte string, so 100,000 rows of 130 cells stay compact; cells
// past a row's last stored one are empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workflow {

class TableauDepouillement {
public:
    TableauDepouillement();

    int nbColonnes() const { return nbColonnes_; }
    int nbLignes() const { return static_cast<int>(lignes_.size()); }
    // Rows and columns removed lose their cells; those added start empty.
    void fixeNbColonnes(int nombre);
    void fixeNbLignes(int nombre);

    std::string_view cellule(int colonne, int ligne) const;
    void fixeCellule(int colonne, int ligne, std::string_view texte);
    // Replaces the whole row: its cells are `cellules`, the rest empty.
    void fixeLigne(int ligne, const std::vector<std::string_view>& cellules);

    // The folder listed by the last tally; the corrections look up answer
    // text files in it.
    const std::string& dossier() const { return dossier_; }
    void fixeDossier(std::string dossier) { dossier_ = std::move(dossier); }

    // Changes at each tally, so that a correction opened before one knows
    // the table it came from is gone.
    std::uint64_t generation() const { return generation_; }
    void nouvelleGeneration() { ++generation_; }

private:
    struct Ligne {
        std::string octets;
        std::vector<std::uint32_t> fins;  // end of each stored cell in `octets`
    };
    static std::vector<std::string_view> Cellules(const Ligne& ligne);

    std::vector<Ligne> lignes_;
    int nbColonnes_ = 3;
    std::string dossier_;
    std::uint64_t generation_ = 0;
};

} // namespace workflow
