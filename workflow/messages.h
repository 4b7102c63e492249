// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every sentence the collection, the tally and the window's confirmations
// write for the user, in one place: the window and talvorin-cli print these
// and no others.

#include <cstddef>
#include <string>

#include "workflow/source_courrier.h"

namespace workflow {
struct ComptesCollecte;
}
#include "parsing/texte_reponse.h"

namespace workflow::messages {

// The line that opens the lines of a collection: the mail folder it reads
// and the working folder it files into (either may be empty: not chosen).
std::string DebutCollecte(const std::string& dossierCourrier, const std::string& dossierCorrigible);
// The same for the folder `dossier` of the mail account `compte`.
std::string DebutCollecteServeur(
    const std::string& dossier, const std::string& compte, const std::string& dossierCorrigible);
std::string DossierCree(const std::string& dossier);
std::string CompteCollecte(std::size_t compteur);

// Why a message gave no new answer text file.
enum class Raison {
    DejaClassee,
    SansChamp,
    SansExpediteur,
    PasUnCourriel,
    Illisible,
    Demesure,
    NomRefuse,
    EcritureImpossible,
};

// Which limit a message passes, as the report line says it.
std::string Demesure(parsing::Exces exces);
// One line of the collection report: the message, then why.
// `erreur`: the system's error number behind a failed write, explained.
std::string LigneRapport(const std::string& message, Raison raison, const std::string& detail, int erreur = 0);
// The lines of one reason past those shown.
std::string AutresLignes(std::size_t nombre, Raison raison);
// The summary: the messages read, what the collected ones are made of,
// and what became of the others.
std::string BilanCollecte(const ComptesCollecte& comptes);
// An entry of the mail folder that is not read, and why.
std::string LigneNonLue(const std::string& entree, RaisonNonLue raison);
std::string AutresNonLues(std::size_t nombre);
std::string CollecteInterrompue(std::size_t faits, std::size_t total);

std::string DossierCourrierVide();
std::string DossierCorrigibleVide();
std::string DossierCorrigibleAbsent(const std::string& dossier);
std::string DossierCorrigibleEnLectureSeule(const std::string& dossier);
std::string DossierCourrierAbsent(const std::string& dossier);
std::string DossierCourrierIllisible(const std::string& dossier);
std::string DossierCourrierSansFichier(const std::string& dossier);

// A message of an mbox, as the report names it.
std::string MessageDeMbox(const std::string& fichier, std::size_t rang, const std::string& messageId);

std::string BilanDepouillement(const std::string& dossier, int reponses);
std::string FichierSansLigne(const std::string& fichier, bool sansExpediteur);
std::string FichierNonLu(const std::string& fichier);
std::string DepouillementInterrompu(std::size_t faits, std::size_t total);
std::string DossierADepouillerAbsent(const std::string& dossier);
std::string DossierADepouillerVide();
// Said when a tally could not run.
std::string TableauGarde();

// What the window keeps in sight, and its confirmations.
std::string ReponsesDansLeTableau(int reponses);
std::string CheminsEnregistres(const std::string& fichier);
// The manual is in none of `dossiers` (the places it was looked for).
std::string ManuelIntrouvable(const std::string& dossiers);
// The folder paths could not be saved in `fichier`; `erreur` is the system's
// error number, 0 when it gave none.
std::string CheminsNonEnregistres(const std::string& fichier, int erreur);
std::string TableauEnregistre(const std::string& fichier);

// talvorin-cli could not start the program of its own that runs the
// collection, the reminder and the report; `erreur` is the system's error
// number.
std::string ProgrammeAuxiliaireAbsent(const std::string& chemin, int erreur);

}  // namespace workflow::messages
