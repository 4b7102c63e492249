// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of a large table against reading each of its answer cells once,
// on one core: the summary must stay well under a third of a second for
// 100,000 rows of 10 columns.

#include <benchmark/benchmark.h>

#include "donnees.h"
#include "workflow/synthese.h"

namespace {

const workflow::TableauDepouillement& Tableau()
{
    static const auto tableau = bench::TableauDe(bench::Nombre("TALVORIN_BENCH_LIGNES", 100000), 10);
    return tableau;
}

void BM_Synthese(benchmark::State& etat)
{
    const auto& tableau = Tableau();
    for (auto _ : etat)
        benchmark::DoNotOptimize(workflow::Synthese(tableau));
}
BENCHMARK(BM_Synthese)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: every answer cell looked at once, its bytes summed.
void BM_LitReponses(benchmark::State& etat)
{
    const auto& tableau = Tableau();
    for (auto _ : etat) {
        std::size_t octets = 0;
        for (int c = workflow::PremiereColonneDeChamp; c < tableau.nbColonnes(); ++c) {
            for (int r = 1; r < tableau.nbLignes(); ++r) {
                for (const char octet : tableau.cellule(c, r))
                    octets += static_cast<unsigned char>(octet);
            }
        }
        benchmark::DoNotOptimize(octets);
    }
}
BENCHMARK(BM_LitReponses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
