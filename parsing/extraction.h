// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/questionnaire.h"

namespace parsing {

// Sender and fields of answer texts, one after the other. What it works in is
// kept from one text to the next, so that a tally of many files soon
// allocates nothing more; the fields are views of it, valid until the next
// text.
class Extracteur {
public:
    // The text's bytes are reordered in place as its lines are taken.
    void extrais(std::span<char> texte);

    // -1 when the text has no sender line.
    int nombreDeChamps() const { return nombre_; }
    const std::string& expediteur() const { return expediteur_; }
    // Field `numero`, from 1 (the reference) to nombreDeChamps().
    std::string_view champ(int numero) const { return champs_[static_cast<std::size_t>(numero - 1)]; }

    TQuestionnaire questionnaire() const;

private:
    void chercheChamps(const std::string& corps);
    void chercheChampsDuRepondant(std::size_t premiere);

    std::vector<std::string_view> lignes_;
    std::string propre_;
    std::string cite_;
    std::vector<std::string_view> entreCitations_;
    std::string expediteur_;
    std::vector<std::string_view> champs_;
    int nombre_ = -1;
};

// Sender and fields of an answer text file.
TQuestionnaire ExtraisLesChampsTxt(const std::string& NomFichier);
// The same from the text of an answer text file held in memory.
TQuestionnaire ExtraisLesChampsTexte(std::string_view texte);

// The sender as a file name, from a sender line ("From: …") left-trimmed.
std::string ExpediteurDeLaLigne(const std::string& ligne);

}  // namespace parsing
