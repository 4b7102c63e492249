// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/synthese.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "workflow/libelles.h"
#include "workflow/messages_export.h"
#include "workflow/nombre.h"
#include "workflow/texte_exporte.h"

namespace workflow {

namespace {

std::size_t Caracteres(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::optional<Statistiques> StatistiquesDe(const TableauDepouillement& tableau, int colonne)
{
    Statistiques stats{0, 0, HUGE_VAL, -HUGE_VAL};
    std::size_t nombres = 0;
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        const std::string_view texte = tableau.cellule(colonne, r);
        if (texte.empty())
            continue;
        const auto valeur = ValeurNumerique(texte);
        if (!valeur)
            return std::nullopt;
        stats.somme += *valeur;
        stats.minimum = std::min(stats.minimum, *valeur);
        stats.maximum = std::max(stats.maximum, *valeur);
        ++nombres;
    }
    if (nombres == 0)
        return std::nullopt;
    stats.moyenne = stats.somme / static_cast<double>(nombres);
    return stats;
}

// Empty unless every answer is short and they are few.
std::vector<ValeurComptee> ValeursCourtes(const TableauDepouillement& tableau, int colonne)
{
    std::vector<ValeurComptee> valeurs;
    std::unordered_map<std::string_view, std::size_t> rang;
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        const std::string_view texte = tableau.cellule(colonne, r);
        if (texte.empty())
            continue;
        const auto [place, nouvelle] = rang.try_emplace(texte, valeurs.size());
        if (nouvelle) {
            std::string tampon;
            const std::string_view lisible = TexteLisible(texte, tampon);
            if (valeurs.size() == ReponsesCourtes || Caracteres(lisible) > LongueurCourte)
                return {};
            valeurs.push_back({std::string(lisible), 0});
        }
        ++valeurs[place->second].nombre;
    }
    std::stable_sort(valeurs.begin(), valeurs.end(),
        [](const ValeurComptee& a, const ValeurComptee& b) { return a.nombre > b.nombre; });
    return valeurs;
}

}  // namespace

std::vector<SyntheseChamp> Synthese(const TableauDepouillement& tableau)
{
    const auto libelles = LibellesDuDossier(tableau.dossier(), NumeroDuChamp(tableau.nbColonnes() - 1));
    std::vector<SyntheseChamp> synthese;
    for (int colonne = PremiereColonneDeChamp; colonne < tableau.nbColonnes(); ++colonne) {
        SyntheseChamp champ;
        champ.colonne = colonne;
        const std::string& libelle = libelles[static_cast<std::size_t>(NumeroDuChamp(colonne) - 1)];
        std::string tampon;
        champ.libelle = libelle.empty() ? messages::ChampSansLibelle(NumeroDuChamp(colonne))
                                        : std::string(TexteLisible(libelle, tampon));
        for (int r = 1; r < tableau.nbLignes(); ++r)
            champ.reponses += !tableau.cellule(colonne, r).empty();
        champ.statistiques = StatistiquesDe(tableau, colonne);
        champ.valeurs = ValeursCourtes(tableau, colonne);
        synthese.push_back(std::move(champ));
    }
    return synthese;
}

std::string NombreAffiche(double valeur)
{
    char chiffres[64];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, valeur, std::chars_format::fixed, 2).ptr;
    std::string texte(chiffres, fin);
    texte.erase(texte.find_last_not_of('0') + 1);
    if (texte.back() == '.')
        texte.pop_back();
    if (texte == "-0")
        texte = "0";
    std::replace(texte.begin(), texte.end(), '.', ',');
    return texte;
}

std::vector<std::string> SyntheseEnTexte(const std::vector<SyntheseChamp>& synthese)
{
    using Ligne = std::vector<std::string>;
    const auto& tetes = messages::EnTetesSynthese;
    std::vector<Ligne> lignes{Ligne(std::begin(tetes), std::begin(tetes) + 6)};
    for (const SyntheseChamp& champ : synthese) {
        Ligne ligne{champ.libelle, std::to_string(champ.reponses)};
        if (champ.statistiques) {
            for (const double v : {champ.statistiques->somme, champ.statistiques->moyenne, champ.statistiques->minimum,
                     champ.statistiques->maximum})
                ligne.push_back(NombreAffiche(v));
        }
        lignes.push_back(std::move(ligne));
        // Short answers below their field's line, indented.
        for (const ValeurComptee& valeur : champ.valeurs)
            lignes.push_back({"  " + valeur.texte, std::to_string(valeur.nombre)});
    }
    std::vector<std::size_t> largeurs;
    for (const Ligne& ligne : lignes) {
        largeurs.resize(std::max(largeurs.size(), ligne.size()));
        for (std::size_t i = 0; i < ligne.size(); ++i)
            largeurs[i] = std::max(largeurs[i], Caracteres(ligne[i]));
    }
    std::vector<std::string> texte;
    for (const Ligne& ligne : lignes) {
        std::string alignee;
        for (std::size_t i = 0; i < ligne.size(); ++i) {
            const std::string marge(largeurs[i] - Caracteres(ligne[i]), ' ');
            // Text to the left, numbers to the right.
            alignee += i == 0 ? ligne[i] + marge : "  " + marge + ligne[i];
        }
        texte.push_back(alignee);
    }
    return texte;
}

}  // namespace workflow
