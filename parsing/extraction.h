// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/limites.h"

namespace parsing {

// One answer: its sender, its fields and the label of each field, found in
// an answer text. What it works in is kept from one text to the next, so that
// a tally of many files soon allocates nothing more. An answer is a value: it
// keeps what it found when copied or moved, until the next text.
class Extracteur {
public:
    // The text's bytes are reordered in place as its lines are taken.
    void extrais(std::span<char> texte);

    // -1 when the text has no sender line.
    int nombreDeChamps() const { return nombre_; }
    // Cleaned for use as a file name.
    const std::string& expediteur() const { return expediteur_; }
    // Field `numero`, from 1 (the reference) to nombreDeChamps().
    std::string_view champ(int numero) const { return piece(champs_[static_cast<std::size_t>(numero - 1)]); }
    // What the respondent read before field `numero`: the text of its line
    // before its start marker, after any field closed earlier on that line,
    // or the line right above when nothing stands there; without quote marks,
    // blanks and a final ":". "14-17 mai :  -|2|-" gives "14-17 mai".
    // Worked out when asked: a tally asks only until it knows each label.
    std::string_view libelle(int numero) const;

private:
    // A run of the body the fields were found in.
    struct Piece {
        std::size_t debut = 0;
        std::size_t longueur = 0;
    };
    struct Corps {
        std::string texte;
        std::vector<std::size_t> debutsDeLigne;
        void vide();
        void ajoute(std::string_view ligne);
    };
    const Corps& corpsDesChamps() const { return dansLaCitation_ ? cite_ : propre_; }
    std::string_view piece(Piece p) const
    {
        return std::string_view(corpsDesChamps().texte).substr(p.debut, p.longueur);
    }
    void chercheChamps(const Corps& corps);
    void chercheChampsDuRepondant(std::size_t premiere);

    std::vector<std::string_view> lignes_;
    Corps propre_;
    Corps cite_;
    std::vector<std::string_view> entreCitations_;
    std::string expediteur_;
    bool dansLaCitation_ = false;
    std::vector<Piece> champs_;
    // Before each field: from the end of the previous one to its start marker.
    std::vector<Piece> avantLesChamps_;
    int nombre_ = -1;
};

// The answer of an answer text held in memory.
Extracteur ExtraisReponse(std::string_view texte);

// The sender as a file name, from a sender line ("From: …") left-trimmed.
std::string ExpediteurDeLaLigne(const std::string& ligne);

}  // namespace parsing
