// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/depouillement.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "esd/dossier.h"
#include "esd/fichier.h"
#include "esd/anticipation.h"
#include "parsing/extraction.h"
#include "workflow/ligne_reponse.h"
#include "workflow/listing.h"
#include "workflow/messages.h"
#include "workflow/messages_export.h"

namespace workflow {

namespace {

// A field's column header carries that field's number: the header row the
// exports write, whatever the questions are.
void EcritEnTetes(TableauDepouillement& tableau)
{
    std::vector<std::string> textes{"Expéditeur", "Nombre de champs", "Référence"};
    for (int colonne = PremiereColonneDeChamp; colonne < tableau.nbColonnes(); ++colonne)
        textes.push_back(messages::ChampSansLibelle(NumeroDuChamp(colonne)));
    tableau.fixeLigne(0, std::vector<std::string_view>(textes.begin(), textes.end()));
}

// Each field's label from the first answer of the table that has one, among
// its first answers: read again once the table is made, most often the
// first answer alone, instead of carried by every row from every thread.
constexpr int ReponsesLuesPourLesLibelles = 64;

CellulesLigne LibellesDesReponses(const TableauDepouillement& tableau, const esd::Dossier& dossier)
{
    const auto champs = static_cast<std::size_t>(NumeroDuChamp(tableau.nbColonnes() - 1));
    std::vector<std::string> libelles(champs);
    std::size_t manquants = champs;
    std::string octets;
    parsing::Extracteur extracteur;
    for (int ligne = 1; ligne < tableau.nbLignes() && ligne <= ReponsesLuesPourLesLibelles && manquants > 0; ++ligne) {
        const auto taille = dossier.lisFichier(tableau.fichier(ligne), octets);
        if (!taille)
            continue;
        extracteur.extrais(std::span<char>(octets.data(), *taille));
        const auto lus = std::min(static_cast<std::size_t>(std::max(extracteur.nombreDeChamps(), 0)), champs);
        for (std::size_t k = 0; k < lus; ++k) {
            const std::string_view libelle = extracteur.libelle(static_cast<int>(k) + 1);
            if (libelles[k].empty() && !libelle.empty()) {
                libelles[k] = libelle;
                --manquants;
            }
        }
    }
    return CellulesLigne(std::vector<std::string_view>(libelles.begin(), libelles.end()));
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
    tableau.fixeLibelles({});
    tableau.fixeDossier(dossier);
    tableau.nouvelleGeneration();

    // Open before the reading threads start, whose tables of open files are
    // copies of this one's.
    int erreur = 0;
    const esd::Dossier lu = esd::Dossier::ouvre(dossier, erreur);
    // The files are read on the other cores in the folder's own order while
    // this thread lists and sorts them, then on every core in the listing's
    // order, each thread in buffers of its own kept from file to file. Rows
    // are written in listing order. A file that cannot be read gives no row,
    // and is said.
    esd::Anticipation<std::string, std::optional<LigneDeReponse>> lecture(
        [&](const std::string& nom) -> std::optional<LigneDeReponse> {
            thread_local std::string octets;
            thread_local parsing::Extracteur extracteur;
            const auto taille = lu.lisFichier(nom, octets);
            if (!taille)
                return std::nullopt;
            extracteur.extrais(std::span<char>(octets.data(), *taille));
            return LigneDe(extracteur);
        });
    ListeDossierParLots(dossier, "*.txt", [&](std::vector<std::string>&& lot) { lecture.ajoute(std::move(lot)); });
    std::vector<const std::string*> noms(lecture.taille());
    for (std::size_t i = 0; i < noms.size(); ++i)
        noms[i] = &lecture.element(i);
    const std::size_t total = noms.size();
    // Room for every row at once; the rows of files without fields go at the end.
    tableau.fixeNbLignes(static_cast<int>(total) + 1);
    int compteurReponses = 0;
    std::size_t faits = 0;
    std::vector<std::string> sansLigne;
    // A name is moved into its row once its file is read, never before.
    lecture.rends(OrdreDesNoms(noms), [&](std::string& nom, std::optional<LigneDeReponse>&& reponse) {
        if (!reponse) {
            sansLigne.push_back(messages::FichierNonLu(nom));
        } else if (reponse->nombreDeChamps > 0) {
            ++compteurReponses;
            EcritReponse(tableau, compteurReponses, std::move(*reponse));
            tableau.fixeFichier(compteurReponses, std::move(nom));
        } else {
            sansLigne.push_back(messages::FichierSansLigne(nom, reponse->nombreDeChamps < 0));
        }
        ++faits;
        return !progression || progression(faits, total);
    });
    tableau.fixeNbLignes(compteurReponses + 1);
    EcritEnTetes(tableau);
    tableau.fixeLibelles(LibellesDesReponses(tableau, lu));

    ResultatDepouillement resultat;
    ComptesDepouillement& comptes = resultat.comptes;
    comptes.dossierAbsent = !dossier.empty() && !esd::DossierExiste(dossier);
    comptes.fichiers = total;
    comptes.lus = faits;
    comptes.interrompu = faits < total;
    comptes.reponses = static_cast<std::size_t>(compteurReponses);
    comptes.sansLigne = sansLigne.size();
    std::vector<std::string>& lignes = resultat.lignes;
    if (comptes.dossierAbsent)
        lignes.push_back(messages::DossierADepouillerAbsent(dossier));
    lignes.push_back(messages::BilanDepouillement(dossier, compteurReponses));
    lignes.insert(lignes.end(), sansLigne.begin(), sansLigne.end());
    if (comptes.interrompu)
        lignes.push_back(messages::DepouillementInterrompu(faits, total));
    return resultat;
}

}  // namespace workflow
