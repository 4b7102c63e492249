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

// The e-mail address in a sender as the extraction leaves it ("Nom
// (adresse)", "Nom <adresse>" or the bare address), in lower case, as
// addresses are compared; empty when the sender holds none.
std::string AdresseDe(std::string_view expediteur)
{
    const std::size_t arobase = expediteur.rfind('@');
    if (arobase == std::string_view::npos)
        return {};
    constexpr std::string_view Bornes = " \t<>()[]\"',;";
    const std::size_t avant = expediteur.find_last_of(Bornes, arobase);
    const std::size_t debut = avant == std::string_view::npos ? 0 : avant + 1;
    const std::size_t fin = std::min(expediteur.find_first_of(Bornes, arobase), expediteur.size());
    if (debut == arobase || arobase + 1 == fin)
        return {};
    std::string adresse(expediteur.substr(debut, fin - debut));
    std::transform(adresse.begin(), adresse.end(), adresse.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return adresse;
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
    ouverte_ = Ouverte{tableau.dossier(), fichier, NomDeLaReponse(tableau.cellule(ColonneExpediteur, ligne)),
        AdresseDe(tableau.cellule(ColonneExpediteur, ligne)), ligne, tableau.generation(), std::move(*octets),
        SautsDeLigneCRLF(texte)};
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

// A sender is a person's address: a corrected sender must keep one, and one
// that no other row of the table holds. Letter case does not tell addresses
// apart.
void Correction::refuseUneAdresse(const TableauDepouillement& tableau, const std::string& expediteur) const
{
    const std::string adresse = AdresseDe(expediteur);
    if (adresse.empty())
        throw ErreurFichier(std::string(messages::ExpediteurSansAdresse));
    if (adresse == ouverte_->adresse)
        return;
    for (int ligne = 1; ligne < tableau.nbLignes(); ++ligne) {
        if (ligne != ouverte_->ligne && AdresseDe(tableau.cellule(0, ligne)) == adresse)
            throw ErreurFichier(messages::AdresseDejaPrise(adresse, std::string(tableau.cellule(0, ligne)),
                esd::JoinsChemin(ouverte_->dossier, tableau.fichier(ligne))));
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
    const parsing::Extracteur reponse = parsing::ExtraisReponse(octets);
    std::optional<std::string> nouveauNom;
    if (reponse.nombreDeChamps() >= 0) {
        std::string nom = NomDeLaReponse(reponse.expediteur());
        if (nom != ouverte_->nomExpediteur && nom != ouverte_->fichier) {
            refuseUnNomPris(nom);
            refuseUneAdresse(tableau, reponse.expediteur());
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
    EcritReponse(tableau, ouverte_->ligne, LigneDe(reponse));
    ouverte_->octets = std::move(octets);
    ouverte_->texte = SautsDeLigneCRLF(PourLEditeur(ouverte_->octets));
    if (reponse.nombreDeChamps() >= 0)
        ouverte_->adresse = AdresseDe(reponse.expediteur());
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
