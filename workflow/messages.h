// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every sentence the collection, the tally and the window's confirmations
// write for the user, in one place: the window and talvorin-cli print these
// and no others.

#include <cstddef>
#include <string>

namespace workflow::messages {

std::string DossierCree(const std::string& dossier);
std::string CompteCollecte(int compteur);

// Why a message gave no new answer text file.
enum class Raison {
    DejaClassee,
    SansChamp,
    SansExpediteur,
    PasUnCourriel,
    Illisible,
    NomRefuse,
    EcritureImpossible,
};

// One line of the collection report: the message, then why.
std::string LigneRapport(const std::string& message, Raison raison, const std::string& detail);
// The lines of one reason past those shown.
std::string AutresLignes(std::size_t nombre, Raison raison);
std::string BilanCollecte(std::size_t lus, std::size_t classes, std::size_t dejaClasses, std::size_t sansReponse);
std::string CollecteInterrompue(std::size_t faits, std::size_t total);

std::string DossierCourrierVide();
std::string DossierCorrigibleVide();
std::string DossierCourrierAbsent(const std::string& dossier);
std::string DossierCourrierIllisible(const std::string& dossier);
std::string DossierCourrierSansFichier(const std::string& dossier);

// A message of an mbox, as the report names it.
std::string MessageDeMbox(const std::string& fichier, std::size_t rang, const std::string& messageId);

std::string BilanDepouillement(const std::string& dossier, int reponses);
std::string FichierSansLigne(const std::string& fichier, bool sansExpediteur);
std::string DepouillementInterrompu(std::size_t faits, std::size_t total);
std::string DossierADepouillerAbsent(const std::string& dossier);
std::string DossierADepouillerVide();
// Said when a tally could not run.
std::string TableauGarde();

// What the window keeps in sight, and its confirmations.
std::string ReponsesDansLeTableau(int reponses);
std::string CheminsEnregistres(const std::string& fichier);
std::string TableauEnregistre(const std::string& fichier);

}  // namespace workflow::messages
