// SPDX-License-Identifier: GPL-3.0-or-later
// Every export format of a large table against writing, then copying with
// cp, a file of the same size. Writing goes through the one whole-file rule
// (a temporary file of the folder, synced and renamed), as every export does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "donnees.h"
#include "esd/ecrivain.h"
#include "esd/fichier.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"

namespace {

const workflow::TableauDepouillement& Tableau()
{
    static const auto tableau = bench::TableauDe(bench::Nombre("TALVORIN_BENCH_LIGNES", 100000), 10);
    return tableau;
}

std::string Cible(benchmark::State& etat)
{
    return (bench::DossierDuBanc() / ("export-" + std::to_string(etat.range(0)))).string();
}

// One run per format of the window's list.
void ChaqueFormat(benchmark::internal::Benchmark* banc)
{
    for (const workflow::FormatExport& format : workflow::FormatsExport())
        banc->Arg(workflow::IndexFormat(format.format));
}

std::size_t Taille(const std::string& fichier)
{
    const auto contenu = esd::LisFichier(fichier);
    return contenu ? contenu->size() : 0;
}

void BM_Exporte(benchmark::State& etat)
{
    const auto& tableau = Tableau();
    const std::string cible = Cible(etat);
    for (auto _ : etat)
        workflow::ExporteTableau(tableau, static_cast<int>(etat.range(0)), cible);
    etat.SetBytesProcessed(static_cast<int64_t>(Taille(cible) * etat.iterations()));
}
BENCHMARK(BM_Exporte)->Apply(ChaqueFormat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes the format gives, written from memory in one piece.
void BM_EcritMemeTaille(benchmark::State& etat)
{
    const std::string cible = Cible(etat);
    workflow::ExporteTableau(Tableau(), static_cast<int>(etat.range(0)), cible);
    const std::string octets(Taille(cible), 'x');
    const std::string copie = cible + ".octets";
    for (auto _ : etat)
        if (esd::RemplaceFichier(copie, octets) != esd::ResultatEcriture::Ecrit)
            etat.SkipWithError("write failed");
    etat.SetBytesProcessed(static_cast<int64_t>(octets.size() * etat.iterations()));
}
BENCHMARK(BM_EcritMemeTaille)->Apply(ChaqueFormat)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpMemeTaille(benchmark::State& etat)
{
    const std::string cible = Cible(etat);
    workflow::ExporteTableau(Tableau(), static_cast<int>(etat.range(0)), cible);
    const std::string commande = "cp '" + cible + "' '" + cible + ".copie'";
    for (auto _ : etat)
        if (std::system(commande.c_str()) != 0)
            etat.SkipWithError("cp failed");
    etat.SetBytesProcessed(static_cast<int64_t>(Taille(cible) * etat.iterations()));
}
BENCHMARK(BM_CpMemeTaille)->Apply(ChaqueFormat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
