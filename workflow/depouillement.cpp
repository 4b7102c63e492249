#include "workflow/depouillement.h"

#include <string>
#include <string_view>
#include <vector>

#include "esd/plateforme.h"
#include "parsing/extraction.h"
#include "workflow/listing.h"

namespace workflow {

namespace {

constexpr int ColonnesFixes = 3;

// Column c holds Champ[c - 1]: its header carries that field's number.
void EcritEnTetes(TableauDepouillement& tableau)
{
    std::vector<std::string> textes{"Expéditeur", "Nombre de champs", "Référence"};
    for (int colonne = ColonnesFixes; colonne < tableau.nbColonnes(); ++colonne)
        textes.push_back("Champ " + std::to_string(colonne - 1));
    tableau.fixeLigne(0, std::vector<std::string_view>(textes.begin(), textes.end()));
}

// The row's cells in table order: sender, count, then the fields.
void CellulesDeLaReponse(const parsing::TQuestionnaire& reponse, const std::string& nombre,
                         std::vector<std::string_view>& cellules)
{
    cellules.clear();
    cellules.push_back(reponse.Champ[0]);
    cellules.push_back(nombre);
    for (int k = 1; k <= reponse.NbreChamps; ++k)
        cellules.push_back(reponse.Champ[static_cast<std::size_t>(k)]);
}

} // namespace

void Depouille(TableauDepouillement& tableau, const std::string& dossier,
               const Progression& progression)
{
    tableau.fixeNbLignes(1);
    tableau.fixeNbColonnes(ColonnesFixes);
    EcritEnTetes(tableau);
    tableau.fixeDossier(dossier);
    tableau.nouvelleGeneration();

    const std::vector<std::string> noms = ListeDossier(dossier, "*.txt");
    std::vector<std::string_view> cellules;
    cellules.reserve(parsing::MaxChamps + 2);
    int compteurReponses = 0;
    for (std::size_t i = 0; i < noms.size(); ++i) {
        const parsing::TQuestionnaire reponse =
            parsing::ExtraisLesChampsTxt(esd::JoinsChemin(dossier, noms[i]));
        if (reponse.NbreChamps > 0) {
            ++compteurReponses;
            tableau.fixeNbLignes(compteurReponses + 1);
            if (tableau.nbColonnes() < reponse.NbreChamps + 3)
                tableau.fixeNbColonnes(reponse.NbreChamps + 2);
            const std::string nombre = std::to_string(reponse.NbreChamps);
            CellulesDeLaReponse(reponse, nombre, cellules);
            tableau.fixeLigne(compteurReponses, cellules);
        }
        if (progression && !progression(i + 1, noms.size()))
            break;
    }
    EcritEnTetes(tableau);
}

} // namespace workflow
