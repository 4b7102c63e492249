#include "workflow/depouillement.h"

#include <string>
#include <string_view>
#include <vector>

#include "esd/chemins.h"
#include "parsing/extraction.h"
#include "workflow/ligne_reponse.h"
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
    int compteurReponses = 0;
    for (std::size_t i = 0; i < noms.size(); ++i) {
        const parsing::TQuestionnaire reponse =
            parsing::ExtraisLesChampsTxt(esd::JoinsChemin(dossier, noms[i]));
        if (reponse.NbreChamps > 0) {
            ++compteurReponses;
            tableau.fixeNbLignes(compteurReponses + 1);
            EcritReponse(tableau, compteurReponses, reponse);
            tableau.fixeFichier(compteurReponses, noms[i]);
        }
        if (progression && !progression(i + 1, noms.size()))
            break;
    }
    EcritEnTetes(tableau);
}

} // namespace workflow
