// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tally table: a header row, then one row per answer. Every row keeps its
// cells in one byte string, so 100,000 rows of 130 cells stay compact; cells
// past a row's last stored one are empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workflow {

// The columns every row begins with, then the fields that follow the
// reference, from the first one on.
enum ColonneFixe : int {
    ColonneExpediteur = 0,
    ColonneNombreDeChamps = 1,
    ColonneReference = 2,
    PremiereColonneDeChamp = 3,
};

// Field `numero` of an answer (1 its reference) stands in this column.
constexpr int ColonneDuChamp(int numero)
{
    return numero + 1;
}
constexpr int NumeroDuChamp(int colonne)
{
    return colonne - 1;
}

// A row's cells in one byte string, as the table keeps them, made apart from
// it (on another thread during a tally) and then moved into it whole. Empty
// cells at the end are not kept. Every cell is UTF-8: one whose bytes are not
// comes from an answer file of an older collection, written in Windows-1252,
// and is read so, here and nowhere else.
class CellulesLigne {
public:
    CellulesLigne() = default;
    explicit CellulesLigne(const std::vector<std::string_view>& cellules);

    std::size_t taille() const { return fins_.size(); }
    // Empty past the last stored cell.
    std::string_view cellule(std::size_t i) const
    {
        if (i >= fins_.size())
            return {};
        const std::uint32_t debut = i == 0 ? 0 : fins_[i - 1];
        return std::string_view(octets_).substr(debut, fins_[i] - debut);
    }

private:
    friend class TableauDepouillement;
    std::string octets_;
    std::vector<std::uint32_t> fins_;  // end of each cell in `octets_`
};

class TableauDepouillement {
public:
    TableauDepouillement();

    int nbColonnes() const { return nbColonnes_; }
    int nbLignes() const { return static_cast<int>(lignes_.size()); }
    // Rows and columns removed lose their cells; those added start empty.
    void fixeNbColonnes(int nombre);
    void fixeNbLignes(int nombre);

    // Inline: the exports read every cell of large tables. UTF-8.
    std::string_view cellule(int colonne, int ligne) const
    {
        if (ligne < 0 || ligne >= nbLignes() || colonne < 0)
            return {};
        const Ligne& l = lignes_[static_cast<std::size_t>(ligne)];
        const auto c = static_cast<std::size_t>(colonne);
        if (c >= l.fins.size())
            return {};
        const std::uint32_t debut = c == 0 ? 0 : l.fins[c - 1];
        return std::string_view(l.octets).substr(debut, l.fins[c] - debut);
    }
    void fixeCellule(int colonne, int ligne, std::string_view texte);
    // Replaces the whole row: its cells are `cellules`, the rest empty.
    void fixeLigne(int ligne, const std::vector<std::string_view>& cellules);
    // The same with the cells made beforehand; those beyond the columns go.
    void poseLigne(int ligne, CellulesLigne cellules);

    // The answer text file that row `ligne` was read from, by its name in the
    // tally folder: a correction reaches it whatever the row's cells say. Empty
    // for the header row. Rewriting the row's cells leaves it.
    const std::string& fichier(int ligne) const;
    void fixeFichier(int ligne, std::string nom);

    // What the answers wrote before each field (see parsing::Extracteur::
    // libelle), by the field's column, UTF-8; empty when none did. The header
    // row keeps its fixed texts, which the CSV and XML exports write.
    std::string_view libelle(int colonne) const;
    void fixeLibelles(CellulesLigne libelles) { libelles_ = std::move(libelles); }
    // A column's header as a reader sees it: the fixed text of the first
    // columns, each field's label where the answers gave one.
    std::string_view enTete(int colonne) const;

    // The folder listed by the last tally; the corrections look up answer
    // text files in it.
    const std::string& dossier() const { return dossier_; }
    void fixeDossier(std::string dossier) { dossier_ = std::move(dossier); }

    // Changes at each tally, so that a correction opened before one knows
    // the table it came from is gone. No two tables of the process share a
    // generation: a tally may fill a new table apart and replace the old one.
    std::uint64_t generation() const { return generation_; }
    void nouvelleGeneration();

private:
    struct Ligne {
        std::string octets;
        std::vector<std::uint32_t> fins;  // end of each stored cell in `octets`
        std::string fichier;
    };
    static std::vector<std::string_view> Cellules(const Ligne& ligne);

    std::vector<Ligne> lignes_;
    CellulesLigne libelles_;  // from field 1 on
    int nbColonnes_ = PremiereColonneDeChamp;
    std::string dossier_;
    std::uint64_t generation_ = 0;
};

}  // namespace workflow
