// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the largest table a tally can give: 100,000 answers of 128
// fields. Reports the heap it takes per cell.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>
#include <string_view>
#include <vector>

#include "donnees.h"
#include "workflow/tableau.h"

namespace {

void BM_RemplitTableau(benchmark::State& etat)
{
    const int lignes = static_cast<int>(bench::Nombre("TALVORIN_BENCH_LIGNES", 100000));
    constexpr int colonnes = 130;
    std::vector<std::string> textes;
    for (int c = 0; c < colonnes; ++c)
        textes.push_back(c == 0 ? "Prénom Nom (prenom.nom@exemple.fr)" : std::to_string(c % 7));
    const std::vector<std::string_view> cellules(textes.begin(), textes.end());
    double octetsParCellule = 0;
    for (auto _ : etat) {
        const std::size_t avant = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
        workflow::TableauDepouillement tableau;
        tableau.fixeNbColonnes(colonnes);
        tableau.fixeNbLignes(lignes + 1);
        for (int r = 1; r <= lignes; ++r)
            tableau.fixeLigne(r, cellules);
        const std::size_t apres = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
        octetsParCellule = static_cast<double>(apres - avant) / (static_cast<double>(lignes) * colonnes);
    }
    std::size_t texte = 0;
    for (const auto& t : textes)
        texte += t.size();
    etat.counters["octets_par_cellule"] = octetsParCellule;
    etat.counters["texte_par_cellule"] = static_cast<double>(texte) / colonnes;
}
BENCHMARK(BM_RemplitTableau)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
