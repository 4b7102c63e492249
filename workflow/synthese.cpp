// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/synthese.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unicode/unistr.h>

#include "esd/nettoyage.h"
#include "workflow/messages_export.h"
#include "workflow/messages_resultats.h"
#include "workflow/nombre.h"

namespace workflow {

namespace {

// Turns each field column of a tally table into figures, counted short answers or free text, then
// lays the result out as lines. Synthese feeds one Comptage per column, row by row; it starts out
// assuming both numbers and few short answers, and drops either assumption once the answers rule
// it out. Both can hold at the end, while free text is kept only when neither yields anything.
// CleDeComparaison serves the count and LignesDeLaValeur alike, so both group answers by the same
// rule.
std::size_t Caracteres(std::string_view utf8)
{
    // Counts the bytes that do not continue a character (10xxxxxx): "é" is C3 A9, of which only C3
    // counts, so 1.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// What tells two short answers apart: their text without blanks around and
// without letter case.
void CleDeComparaison(std::string_view texte, std::string& cle)
{
    texte = esd::OteBlancsUnicode(texte);
    cle.clear();
    // For pure ASCII, lowering A-Z gives the same key as Unicode folding, without a round trip
    // through UTF-16.
    if (std::all_of(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        cle.reserve(texte.size());
        for (const char c : texte)
            cle.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
        return;
    }
    // Folding goes further than lower case: "Straße" and "STRASSE" both give "strasse".
    // toUTF8String appends, hence the clear above.
    icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())))
        .foldCase()
        .toUTF8String(cle);
}

ReponseCitee Citee(const TableauDepouillement& tableau, int colonne, int ligne)
{
    // The sender and the answer are copied, so the citation outlives later changes to the table.
    return {
        ligne, std::string(tableau.cellule(ColonneExpediteur, ligne)), std::string(tableau.cellule(colonne, ligne))};
}

// The figures of a column while its answers are read, one row after the
// other, each kind of figure given up as soon as an answer rules it out.
class Comptage {
public:
    // `lignes` counts the header too; ajouteNombre relies on this to work out how many rows are
    // left.
    Comptage(int colonne, int lignes) : colonne_(colonne), lignes_(lignes) {}

    // Takes non-empty answers only, in ascending row order. The two tallies are independent: a
    // column holding "3" many times ends with both figures and counted values.
    void ajoute(std::string_view texte, int ligne)
    {
        ++reponses_;
        if (nombres_)
            ajouteNombre(texte, ligne);
        if (courtes_)
            ajouteCourte(texte);
    }

    // To be called once, after the last answer: it moves the counted values out of the tally.
    SyntheseChamp termine(const TableauDepouillement& tableau, std::string libelle)
    {
        SyntheseChamp champ;
        champ.colonne = colonne_;
        champ.libelle = std::move(libelle);
        champ.reponses = reponses_;
        // The header row is not an answer; the max keeps a table without rows from giving -1.
        champ.vides = static_cast<std::size_t>(std::max(tableau.nbLignes() - 1, 0)) - reponses_;
        // Asked again here because ajouteNombre gives up only on meeting a non-number: one on row
        // 1 of 5 rows, followed by blanks, leaves nombres_ true with 0 numbers against 1. The
        // strict majority also guarantees lus_ is at least 1, so the mean never divides by zero
        // and the infinite starting bounds never get out.
        if (nombres_ && lus_ > nonNombres_.size()) {
            stats_.moyenne = stats_.somme / static_cast<double>(lus_);
            champ.statistiques = stats_;
            for (const auto& [ligne, valeur] : approchees_)
                champ.aVerifier.push_back({Citee(tableau, colonne_, ligne), valeur});
            for (const int ligne : nonNombres_)
                champ.nonComptees.push_back(Citee(tableau, colonne_, ligne));
        }
        if (courtes_) {
            // The sort must be stable: values_ is in order of first appearance, which has to
            // survive between equal counts.
            std::stable_sort(valeurs_.begin(), valeurs_.end(),
                [](const Distincte& a, const Distincte& b) { return a.valeur.nombre > b.valeur.nombre; });
            for (Distincte& distincte : valeurs_)
                champ.valeurs.push_back(std::move(distincte.valeur));
        }
        // A column without answers also comes here, and leaves with no texts.
        if (!champ.statistiques && champ.valeurs.empty()) {
            champ.textes.reserve(reponses_);
            for (int r = 1; r < tableau.nbLignes(); ++r) {
                if (!tableau.cellule(colonne_, r).empty())
                    champ.textes.push_back(Citee(tableau, colonne_, r));
            }
        }
        return champ;
    }

private:
    struct Distincte {
        std::string cle;
        std::string brut;  // the cell as first met
        ValeurComptee valeur;
    };

    // The figures count the numbers as long as they can still be most of the
    // answers, the rows below all answering with numbers; the other answers
    // are left out, and named.
    void ajouteNombre(std::string_view texte, int ligne)
    {
        const auto lecture = LisNombre(texte);
        if (!lecture) {
            nonNombres_.push_back(ligne);
            // Gives up once numbers on all the rows below could no longer make a strict majority.
            // With 7 rows, header included, a third non-number on row 4 after 1 number leaves 2
            // rows: 1 + 2 <= 3, so the figures are dropped.
            if (lus_ + static_cast<std::size_t>(lignes_ - 1 - ligne) <= nonNombres_.size()) {
                nombres_ = false;
                approchees_.clear();
                nonNombres_.clear();
            }
            return;
        }
        ++lus_;
        stats_.somme += lecture->valeur;
        stats_.minimum = std::min(stats_.minimum, lecture->valeur);
        stats_.maximum = std::max(stats_.maximum, lecture->valeur);
        // The value is still in the figures; the row is kept so that termine can cite it for
        // checking.
        if (lecture->approchee)
            approchees_.emplace_back(ligne, lecture->valeur);
    }

    void ajouteCourte(std::string_view texte)
    {
        // Most answers repeat one already met byte for byte: no key to make.
        auto trouvee
            = std::find_if(valeurs_.begin(), valeurs_.end(), [&](const Distincte& d) { return d.brut == texte; });
        if (trouvee != valeurs_.end()) {
            ++trouvee->valeur.nombre;
            return;
        }
        CleDeComparaison(texte, cle_);
        // Same key but other bytes, such as "OUI" after "Oui": counted together, under the first
        // spelling, and flagged.
        trouvee = std::find_if(valeurs_.begin(), valeurs_.end(), [&](const Distincte& d) { return d.cle == cle_; });
        if (trouvee != valeurs_.end()) {
            ++trouvee->valeur.nombre;
            trouvee->valeur.formesDiverses = true;
            return;
        }
        const std::string_view lisible = esd::OteBlancsUnicode(texte);
        // Only a new distinct answer gets this far, so repeats never use up the limit: the
        // thirteenth distinct one ends the count, as does one of 41 characters, blanks around not
        // included.
        if (valeurs_.size() == ReponsesCourtes || Caracteres(lisible) > LongueurCourte) {
            courtes_ = false;
            valeurs_.clear();
            return;
        }
        // The flag starts true when blanks were removed: the text shown already differs from the
        // cell, even with a single answer.
        valeurs_.push_back({cle_, std::string(texte), {std::string(lisible), 1, lisible.size() != texte.size()}});
    }

    int colonne_;
    int lignes_;  // of the table, its head included
    std::size_t reponses_ = 0;
    bool nombres_ = true;
    std::size_t lus_ = 0;  // answers read as numbers
    std::vector<int> nonNombres_;
    // In order: sum, mean, minimum, maximum. The infinite bounds make the first number read
    // replace both.
    Statistiques stats_{0, 0, HUGE_VAL, -HUGE_VAL};
    std::vector<std::pair<int, double>> approchees_;
    bool courtes_ = true;
    std::vector<Distincte> valeurs_;
    std::string cle_;
};

}  // namespace

std::vector<SyntheseChamp> Synthese(const TableauDepouillement& tableau)
{
    std::vector<SyntheseChamp> synthese;
    for (int colonne = PremiereColonneDeChamp; colonne < tableau.nbColonnes(); ++colonne) {
        Comptage comptage(colonne, tableau.nbLignes());
        // Row 0 is the header. Rows must go upwards, since Comptage deduces from the row number
        // how many are left.
        for (int r = 1; r < tableau.nbLignes(); ++r) {
            const std::string_view texte = tableau.cellule(colonne, r);
            if (!texte.empty())
                comptage.ajoute(texte, r);
        }
        // A column a correction added has no header before the next tally.
        const std::string_view libelle = tableau.enTete(colonne);
        synthese.push_back(comptage.termine(
            tableau, libelle.empty() ? messages::ChampSansLibelle(NumeroDuChamp(colonne)) : std::string(libelle)));
    }
    return synthese;
}

std::vector<int> LignesDeLaValeur(const TableauDepouillement& tableau, int colonne, std::string_view valeur)
{
    std::string cherchee;
    // The key drops blanks and case, so the text shown in ValeurComptee finds its rows as well as
    // any raw spelling would.
    CleDeComparaison(valeur, cherchee);
    std::vector<int> lignes;
    std::string cle;
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        const std::string_view cellule = tableau.cellule(colonne, r);
        // Synthese does not count empty cells, so they belong to no value.
        if (cellule.empty())
            continue;
        CleDeComparaison(cellule, cle);
        if (cle == cherchee)
            lignes.push_back(r);
    }
    return lignes;
}

std::string NombreAffiche(double valeur)
{
    char chiffres[64];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, valeur, std::chars_format::fixed, 2).ptr;
    std::string texte(chiffres, fin);
    // Two decimals are always written, so the zeros removed stop at the point at the latest:
    // "1200.00" becomes "1200." then "1200", and "3.50" becomes "3.5".
    texte.erase(texte.find_last_not_of('0') + 1);
    if (texte.back() == '.')
        texte.pop_back();
    // A small negative number rounds to this: -0.001 gives "-0.00", then "-0".
    if (texte == "-0")
        texte = "0";
    std::replace(texte.begin(), texte.end(), '.', ',');
    return texte;
}

namespace {

// Below a field's aligned line: the answers to check, those left out of the
// figures, then the free text.
std::vector<std::string> LignesLibres(const SyntheseChamp& champ)
{
    std::vector<std::string> lignes;
    for (const NombreAVerifier& nombre : champ.aVerifier)
        lignes.push_back(
            "  " + messages::AVerifier(nombre.reponse.expediteur, nombre.reponse.texte, NombreAffiche(nombre.valeur)));
    // One line giving their number comes before the answers themselves.
    if (!champ.nonComptees.empty())
        lignes.push_back("  " + messages::HorsDesChiffres(champ.nonComptees.size()));
    for (const ReponseCitee& reponse : champ.nonComptees)
        lignes.push_back("  " + messages::NonComptee(reponse.expediteur, reponse.texte));
    for (const ReponseCitee& texte : champ.textes)
        lignes.push_back("  " + messages::ReponseDe(texte.expediteur, texte.texte));
    return lignes;
}

}  // namespace

std::vector<std::string> SyntheseEnTexte(const std::vector<SyntheseChamp>& synthese)
{
    using Ligne = std::vector<std::string>;
    const auto& tetes = messages::EnTetesSynthese;
    // Each aligned line, then the free lines that follow it.
    std::vector<std::pair<Ligne, std::vector<std::string>>> lignes{
        {Ligne(std::begin(tetes), std::begin(tetes) + 6), {}}};
    for (const SyntheseChamp& champ : synthese) {
        Ligne ligne{champ.libelle, std::to_string(champ.reponses)};
        // Without figures the line stops at two cells, and the columns after them stay blank.
        if (champ.statistiques) {
            for (const double v : {champ.statistiques->somme, champ.statistiques->moyenne, champ.statistiques->minimum,
                     champ.statistiques->maximum})
                ligne.push_back(NombreAffiche(v));
        }
        lignes.push_back({std::move(ligne), {}});
        // Short answers below their field's line, indented.
        for (const ValeurComptee& valeur : champ.valeurs)
            lignes.push_back({{"  " + valeur.texte, std::to_string(valeur.nombre)}, {}});
        // Must follow the loop above: back() is then the last short answer, or the field's own
        // line if there is none, so the free lines come after the whole group.
        lignes.back().second = LignesLibres(champ);
    }
    // Widths need every aligned line before the first is written. Free lines are not measured, so
    // a long answer does not widen the columns.
    std::vector<std::size_t> largeurs;
    for (const auto& [ligne, libres] : lignes) {
        // Lines have two or six cells; the widths grow to the longest line and never shrink.
        largeurs.resize(std::max(largeurs.size(), ligne.size()));
        for (std::size_t i = 0; i < ligne.size(); ++i)
            largeurs[i] = std::max(largeurs[i], Caracteres(ligne[i]));
    }
    std::vector<std::string> texte;
    for (const auto& [ligne, libres] : lignes) {
        std::string alignee;
        for (std::size_t i = 0; i < ligne.size(); ++i) {
            // Padding is counted in characters, as the widths are: in bytes, accented labels would
            // shift the columns. The difference cannot go below zero, the width being the maximum
            // over these same cells.
            const std::string marge(largeurs[i] - Caracteres(ligne[i]), ' ');
            // Text to the left, numbers to the right.
            alignee += i == 0 ? ligne[i] + marge : "  " + marge + ligne[i];
        }
        texte.push_back(alignee);
        texte.insert(texte.end(), libres.begin(), libres.end());
    }
    return texte;
}

}  // namespace workflow
