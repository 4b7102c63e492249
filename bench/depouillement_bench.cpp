// SPDX-License-Identifier: GPL-3.0-or-later
// The tally of a reference folder against reading the same files with no
// work at all: the tally's own cost is the difference.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "donnees.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "workflow/depouillement.h"
#include "workflow/listing.h"

namespace {

std::size_t Reponses()
{
    return bench::Nombre("TALVORIN_BENCH_REPONSES", 20000);
}

void BM_Depouille(benchmark::State& etat)
{
    const std::string& dossier = bench::DossierDeReponses(Reponses());
    workflow::TableauDepouillement tableau;
    for (auto _ : etat)
        workflow::Depouille(tableau, dossier);
    etat.counters["lignes"] = tableau.nbLignes() - 1;
}
BENCHMARK(BM_Depouille)->Unit(benchmark::kMillisecond)->UseRealTime();

// What cat does: every file opened, read in large blocks and closed.
void BM_LitLesFichiers(benchmark::State& etat)
{
    const std::string& dossier = bench::DossierDeReponses(Reponses());
    std::vector<char> tampon(128 * 1024);
    std::size_t octets = 0;
    for (auto _ : etat) {
        octets = 0;
        for (const std::string& nom : esd::FichiersDuDossier(dossier)) {
            esd::Fichier fichier = esd::Fichier::ouvreLecture(esd::JoinsChemin(dossier, nom));
            for (long lus; (lus = fichier.lis(tampon.data(), tampon.size())) > 0;)
                octets += static_cast<std::size_t>(lus);
        }
        benchmark::DoNotOptimize(octets);
    }
    etat.SetBytesProcessed(static_cast<int64_t>(octets * etat.iterations()));
}
BENCHMARK(BM_LitLesFichiers)->Unit(benchmark::kMillisecond)->UseRealTime();

// cat itself, started once per pass; the shell sorts the names as the tally does.
void BM_Cat(benchmark::State& etat)
{
    const std::string& dossier = bench::DossierDeReponses(Reponses());
    const std::string commande = "cd '" + dossier + "' && cat -- *.txt > /dev/null";
    for (auto _ : etat)
        if (std::system(commande.c_str()) != 0)
            etat.SkipWithError("cat failed");
}
BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListeDossier(benchmark::State& etat)
{
    const std::string& dossier = bench::DossierDeReponses(Reponses());
    for (auto _ : etat)
        benchmark::DoNotOptimize(workflow::ListeDossier(dossier, "*.txt", "fr_FR"));
}
BENCHMARK(BM_ListeDossier)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
