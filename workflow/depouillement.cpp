// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/depouillement.h"

#include <string>
#include <string_view>
#include <vector>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/parallele.h"
#include "parsing/extraction.h"
#include "workflow/ligne_reponse.h"
#include "workflow/listing.h"
#include "workflow/messages.h"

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

}  // namespace

std::optional<std::string> DepouillementImpossible(const std::string& dossier)
{
    if (dossier.empty())
        return messages::DossierADepouillerVide() + " " + messages::TableauGarde();
    if (!esd::DossierExiste(dossier))
        return messages::DossierADepouillerAbsent(dossier) + " " + messages::TableauGarde();
    return std::nullopt;
}

ResultatDepouillement Depouille(
    TableauDepouillement& tableau, const std::string& dossier, const Progression& progression)
{
    tableau.fixeNbLignes(1);
    tableau.fixeNbColonnes(ColonnesFixes);
    EcritEnTetes(tableau);
    tableau.fixeDossier(dossier);
    tableau.nouvelleGeneration();

    const std::vector<std::string> noms = ListeDossier(dossier, "*.txt");
    int compteurReponses = 0;
    std::size_t faits = 0;
    std::vector<std::string> sansLigne;
    // The files are read on every core; rows are written in listing order.
    esd::TraiteEnOrdre<parsing::TQuestionnaire>(
        noms.size(), [&](std::size_t i) { return parsing::ExtraisLesChampsTxt(esd::JoinsChemin(dossier, noms[i])); },
        [&](std::size_t i, parsing::TQuestionnaire&& reponse) {
            if (reponse.NbreChamps > 0) {
                ++compteurReponses;
                tableau.fixeNbLignes(compteurReponses + 1);
                EcritReponse(tableau, compteurReponses, reponse);
                tableau.fixeFichier(compteurReponses, noms[i]);
            } else {
                sansLigne.push_back(messages::FichierSansLigne(noms[i], reponse.NbreChamps < 0));
            }
            faits = i + 1;
            return !progression || progression(faits, noms.size());
        });
    EcritEnTetes(tableau);

    ResultatDepouillement resultat;
    ComptesDepouillement& comptes = resultat.comptes;
    comptes.dossierAbsent = !dossier.empty() && !esd::DossierExiste(dossier);
    comptes.fichiers = noms.size();
    comptes.lus = faits;
    comptes.interrompu = faits < noms.size();
    comptes.reponses = static_cast<std::size_t>(compteurReponses);
    comptes.sansLigne = sansLigne.size();
    std::vector<std::string>& lignes = resultat.lignes;
    if (comptes.dossierAbsent)
        lignes.push_back(messages::DossierADepouillerAbsent(dossier));
    lignes.push_back(messages::BilanDepouillement(dossier, compteurReponses));
    lignes.insert(lignes.end(), sansLigne.begin(), sansLigne.end());
    if (comptes.interrompu)
        lignes.push_back(messages::DepouillementInterrompu(faits, noms.size()));
    return resultat;
}

}  // namespace workflow
