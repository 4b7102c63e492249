// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/depouillement.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "esd/dossier.h"
#include "esd/fichier.h"
#include "esd/parallele.h"
#include "parsing/extraction.h"
#include "workflow/ligne_reponse.h"
#include "workflow/listing.h"
#include "workflow/messages.h"

namespace workflow {

namespace {

// A field's column header carries that field's number.
void EcritEnTetes(TableauDepouillement& tableau)
{
    std::vector<std::string> textes{"Expéditeur", "Nombre de champs", "Référence"};
    for (int colonne = PremiereColonneDeChamp; colonne < tableau.nbColonnes(); ++colonne)
        textes.push_back("Champ " + std::to_string(NumeroDuChamp(colonne)));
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
    tableau.fixeNbColonnes(PremiereColonneDeChamp);
    EcritEnTetes(tableau);
    tableau.fixeDossier(dossier);
    tableau.nouvelleGeneration();

    // A name is moved into its row once its file is read, never before.
    std::vector<std::string> noms = ListeDossier(dossier, "*.txt");
    int erreur = 0;
    const esd::Dossier lu = esd::Dossier::ouvre(dossier, erreur);
    // Room for every row at once; the rows of files without fields go at the end.
    tableau.fixeNbLignes(static_cast<int>(noms.size()) + 1);
    int compteurReponses = 0;
    std::size_t faits = 0;
    std::vector<std::string> sansLigne;
    // The files are read on every core, each thread in buffers of its own
    // kept from file to file; rows are written in listing order. A file that
    // cannot be read gives no row, and is said.
    esd::TraiteEnOrdre<std::optional<LigneDeReponse>>(
        noms.size(),
        [&](std::size_t i) -> std::optional<LigneDeReponse> {
            thread_local std::string octets;
            thread_local parsing::Extracteur extracteur;
            const auto taille = lu.lisFichier(noms[i], octets);
            if (!taille)
                return std::nullopt;
            extracteur.extrais(std::span<char>(octets.data(), *taille));
            return LigneDe(extracteur);
        },
        [&](std::size_t i, std::optional<LigneDeReponse>&& reponse) {
            if (!reponse) {
                sansLigne.push_back(messages::FichierNonLu(noms[i]));
            } else if (reponse->nombreDeChamps > 0) {
                ++compteurReponses;
                EcritReponse(tableau, compteurReponses, std::move(*reponse));
                tableau.fixeFichier(compteurReponses, std::move(noms[i]));
            } else {
                sansLigne.push_back(messages::FichierSansLigne(noms[i], reponse->nombreDeChamps < 0));
            }
            faits = i + 1;
            return !progression || progression(faits, noms.size());
        });
    tableau.fixeNbLignes(compteurReponses + 1);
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
