// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/correction.h"

#include <algorithm>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/nettoyage.h"
#include "esd/windows1252.h"
#include "parsing/extraction.h"
#include "workflow/erreurs.h"
#include "workflow/ligne_reponse.h"
#include "workflow/listing.h"
#include "workflow/messages_correction.h"

namespace workflow {

namespace {

constexpr std::string_view Extension = ".txt";

// The name the collection gives the sender's answer file.
std::string NomDeLaReponse(std::string_view expediteur)
{
    return esd::NomBorne(esd::OteCaractIllegaux(std::string(expediteur)), Extension);
}

std::string PourLEditeur(const std::string& octets)
{
    return esd::EstUtf8Valide(octets) ? octets : esd::Windows1252VersUtf8(octets);
}

bool EstUneReponse(const TableauDepouillement& tableau, int ligne)
{
    return ligne >= 1 && ligne < tableau.nbLignes() && !tableau.fichier(ligne).empty();
}

}  // namespace

std::string SautsDeLigneCRLF(std::string_view texte)
{
    constexpr std::string_view SeparateurLignes = "\xE2\x80\xA8";
    constexpr std::string_view SeparateurParagraphes = "\xE2\x80\xA9";
    std::string resultat;
    resultat.reserve(texte.size() + texte.size() / 32);
    for (std::size_t i = 0; i < texte.size();) {
        const std::string_view reste = texte.substr(i);
        std::size_t saut = 0;
        if (reste.starts_with("\r\n"))
            saut = 2;
        else if (reste[0] == '\r' || reste[0] == '\n')
            saut = 1;
        else if (reste.starts_with(SeparateurLignes) || reste.starts_with(SeparateurParagraphes))
            saut = 3;
        if (saut == 0) {
            resultat.push_back(reste[0]);
            ++i;
        } else {
            resultat.append("\r\n");
            i += saut;
        }
    }
    return resultat;
}

std::string Correction::ouvre(const TableauDepouillement& tableau, int ligne)
{
    if (!EstUneReponse(tableau, ligne)) {
        const std::string nom = NomDeLaReponse(tableau.cellule(ColonneExpediteur, ligne));
        throw ErreurFichier(messages::AvecExplication(
            messages::OuvertureImpossible(esd::JoinsChemin(tableau.dossier(), nom)), messages::ChoisissezUneReponse));
    }
    const std::string& fichier = tableau.fichier(ligne);
    const std::string chemin = esd::JoinsChemin(tableau.dossier(), fichier);
    auto octets = esd::LisFichier(chemin);
    if (!octets)
        throw ErreurFichier(
            messages::AvecExplication(messages::OuvertureImpossible(chemin), messages::ReponseDeplacee));
    std::string texte = PourLEditeur(*octets);
    ouverte_ = Ouverte{tableau.dossier(), fichier, NomDeLaReponse(tableau.cellule(ColonneExpediteur, ligne)), ligne,
        tableau.generation(), std::move(*octets), SautsDeLigneCRLF(texte)};
    nouveauNom_.reset();
    return texte;
}

std::string Correction::chemin() const
{
    return esd::JoinsChemin(ouverte_->dossier, ouverte_->fichier);
}

// Any file of the folder whose name differs from `nom` at most in letter case
// counts: on the file systems that ignore case, it is the same name.
void Correction::refuseUnNomPris(const std::string& nom) const
{
    for (const std::string& present : ListeDossier(ouverte_->dossier, nom)) {
        if (present != ouverte_->fichier) {
            const std::string repondant
                = present.substr(0, present.size() - std::min(present.size(), Extension.size()));
            throw ErreurFichier(messages::ExpediteurDejaPris(repondant, esd::JoinsChemin(ouverte_->dossier, present)));
        }
    }
}

void Correction::enregistre(TableauDepouillement& tableau, std::string_view texte)
{
    if (!ouverte_)
        throw ErreurFichier(std::string(messages::RienDOuvert));
    if (ouverte_->generation != tableau.generation())
        throw ErreurFichier(std::string(messages::DepouilleDepuis));

    std::string nouveauTexte = SautsDeLigneCRLF(texte);
    // Unchanged, the file gets back the very bytes it held, even those the
    // editor showed differently.
    std::string octets = nouveauTexte == ouverte_->texte ? ouverte_->octets : nouveauTexte;
    const parsing::TQuestionnaire reponse = parsing::ExtraisLesChampsTexte(octets);
    std::optional<std::string> nouveauNom;
    if (reponse.NbreChamps >= 0) {
        std::string nom = NomDeLaReponse(reponse.Champ[0]);
        if (nom != ouverte_->nomExpediteur && nom != ouverte_->fichier) {
            refuseUnNomPris(nom);
            nouveauNom = std::move(nom);
        }
    }

    const std::string fichier = chemin();
    switch (esd::RemplaceFichier(fichier, octets)) {
    case esd::ResultatEcriture::Ecrit:
        break;
    case esd::ResultatEcriture::CreationImpossible:
        if (esd::EstEnLectureSeule(fichier))
            throw ErreurFichier(
                messages::AvecExplication(messages::CreationImpossible(fichier), messages::FichierEnLectureSeule));
        throw ErreurFichier(messages::CreationImpossible(fichier));
    case esd::ResultatEcriture::EcritureIncomplete:
        throw ErreurFichier(std::string(messages::EcritureInterrompue));
    }

    // The file now holds exactly these bytes: their fields are the file's.
    EcritReponse(tableau, ouverte_->ligne, reponse);
    ouverte_->octets = std::move(octets);
    ouverte_->texte = SautsDeLigneCRLF(PourLEditeur(ouverte_->octets));
    nouveauNom_ = std::move(nouveauNom);
}

void Correction::renomme(TableauDepouillement& tableau)
{
    if (!nouveauNom_)
        return;
    std::string nom = std::move(*nouveauNom_);
    nouveauNom_.reset();
    const std::string nouveau = esd::JoinsChemin(ouverte_->dossier, nom);
    if (!esd::RenommeSansEcraser(chemin(), nouveau))
        throw ErreurFichier(
            messages::AvecExplication(messages::CreationImpossible(nouveau), messages::GardeSonNom(chemin())));
    if (ouverte_->generation == tableau.generation())
        tableau.fixeFichier(ouverte_->ligne, nom);
    ouverte_->nomExpediteur = nom;
    ouverte_->fichier = std::move(nom);
}

std::optional<int> Correction::ligne() const
{
    if (!ouverte_)
        return std::nullopt;
    return ouverte_->ligne;
}

}  // namespace workflow
