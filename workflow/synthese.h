// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary of a tally table: per field column, how many answered and what.
// The window, talvorin-cli, the spreadsheet and the PDF report all show this
// one structure.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
    std::string texte;  // UTF-8, as first written, without its blanks
    std::size_t nombre = 0;
    // Some of the answers counted here are written otherwise (letter case,
    // blanks around): a spreadsheet's exact count would miss them.
    bool formesDiverses = false;
};

// One answer of a row, with who gave it.
struct ReponseCitee {
    int ligne = 0;
    std::string expediteur;
    std::string texte;  // UTF-8
};

// An answer counted with a number read from more than a plain number (see
// LisNombre), shown so that someone checks it.
struct NombreAVerifier {
    ReponseCitee reponse;
    double valeur = 0;
};

struct SyntheseChamp {
    int colonne = 0;
    std::string libelle;  // the question, or "Champ n"
    std::size_t reponses = 0;  // non-empty answers
    std::size_t vides = 0;  // rows without an answer here
    // When most answers read as numbers (see LisNombre): the figures of
    // those, the ones read from more than a plain number to check, and the
    // answers left out of the figures, in the table's order.
    std::optional<Statistiques> statistiques;
    std::vector<NombreAVerifier> aVerifier;
    std::vector<ReponseCitee> nonComptees;
    // Few short answers (see ReponsesCourtes), told apart without blanks
    // around and without letter case: each distinct one, the most frequent
    // first, then in order of first appearance. The data of a bar chart.
    std::vector<ValeurComptee> valeurs;
    // Free text: the answers with their respondents, in the table's order,
    // when they are neither numbers nor few.
    std::vector<ReponseCitee> textes;
};

// At most this many characters and this many distinct answers make a column
// of short answers.
inline constexpr std::size_t LongueurCourte = 40;
inline constexpr std::size_t ReponsesCourtes = 12;

// One entry per field column, under its header (see TableauDepouillement::enTete).
std::vector<SyntheseChamp> Synthese(const TableauDepouillement& tableau);

// The rows whose answer in `colonne` is told the same as the counted answer
// `valeur` (see ValeurComptee): the rows its bar of the chart stands for.
std::vector<int> LignesDeLaValeur(const TableauDepouillement& tableau, int colonne, std::string_view valeur);

// The summary as lines of text, for a terminal: the figures aligned, then
// under each field the answers to check and the free-text answers.
std::vector<std::string> SyntheseEnTexte(const std::vector<SyntheseChamp>& synthese);

// A number as the summary shows it: a decimal comma, two decimals at most.
std::string NombreAffiche(double valeur);

}  // namespace workflow
