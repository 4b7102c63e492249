// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary of a tally table: per field column, how many answered and what.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workflow/tableau.h"

namespace workflow {

struct Statistiques {
    double somme = 0;
    double moyenne = 0;
    double minimum = 0;
    double maximum = 0;
};

struct ValeurComptee {
    std::string texte;  // UTF-8
    std::size_t nombre = 0;
};

struct SyntheseChamp {
    int colonne = 0;
    std::string libelle;  // the question, or "Champ n"
    std::size_t reponses = 0;  // non-empty answers
    // When every answer is a number (see ValeurNumerique).
    std::optional<Statistiques> statistiques;
    // Short answers (see ReponsesCourtes): each distinct one, the most
    // frequent first, then in order of first appearance.
    std::vector<ValeurComptee> valeurs;
};

// At most this many characters and this many distinct answers make a column
// of short answers.
inline constexpr std::size_t LongueurCourte = 40;
inline constexpr std::size_t ReponsesCourtes = 20;

// One entry per field column; the labels come from the answer text files of
// the table's tally folder.
std::vector<SyntheseChamp> Synthese(const TableauDepouillement& tableau);

// The summary as aligned lines of text, for a terminal.
std::vector<std::string> SyntheseEnTexte(const std::vector<SyntheseChamp>& synthese);

// A number as the summary shows it: a decimal comma, two decimals at most.
std::string NombreAffiche(double valeur);

}  // namespace workflow
