#include "workflow/correction.h"

#include "esd/nettoyage.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "parsing/extraction.h"
#include "workflow/erreurs.h"
#include "workflow/ligne_reponse.h"
#include "workflow/listing.h"

namespace workflow {

namespace {

std::string NomDeLaReponse(const std::string& expediteur)
{
    return esd::OteCaractIllegaux(expediteur) + ".txt";
}

// The tally lists "A.TXT" for the mask "*.txt": where the name that the
// sender gives is missing, the file that differs from it only in letter case
// is the answer, as on a file system that ignores letter case.
std::string FichierPresent(const std::string& dossier, const std::string& nom)
{
    const std::string chemin = esd::JoinsChemin(dossier, nom);
    if (esd::FichierExiste(chemin))
        return chemin;
    const auto semblables = ListeDossier(dossier, nom);
    return semblables.empty() ? chemin : esd::JoinsChemin(dossier, semblables.front());
}

ErreurFichier CreationImpossible(const std::string& fichier)
{
    return ErreurFichier("Unable to create file \"" + fichier + "\"");
}

} // namespace

std::string Correction::ouvre(const TableauDepouillement& tableau, int ligne)
{
    const std::string nom = NomDeLaReponse(std::string(tableau.cellule(0, ligne)));
    const std::string fichier = FichierPresent(tableau.dossier(), nom);
    auto contenu = esd::LisFichier(fichier);
    if (!contenu)
        throw ErreurFichier("Unable to open file \"" + esd::JoinsChemin(tableau.dossier(), nom) + "\"");
    ouverte_ = Ouverte{fichier, tableau.dossier(), nom, ligne, tableau.generation()};
    nouveauNom_.reset();
    return std::move(*contenu);
}

void Correction::enregistre(TableauDepouillement& tableau, const std::string& octets)
{
    if (!ouverte_)
        throw ErreurFichier("Aucune réponse n'a été ouverte depuis le tableau : il n'y a rien à enregistrer.");
    if (ouverte_->generation != tableau.generation())
        throw ErreurFichier("Le dossier a été dépouillé de nouveau depuis l'ouverture de cette réponse : "
                            "ouvrez-la de nouveau depuis le tableau avant de l'enregistrer.");
    switch (esd::RemplaceFichier(ouverte_->fichier, octets)) {
    case esd::ResultatEcriture::Ecrit: break;
    case esd::ResultatEcriture::CreationImpossible: throw CreationImpossible(ouverte_->fichier);
    case esd::ResultatEcriture::EcritureIncomplete: throw ErreurFichier("Stream write error");
    }

    const parsing::TQuestionnaire reponse = parsing::ExtraisLesChampsTxt(ouverte_->fichier);
    EcritReponse(tableau, ouverte_->ligne, reponse);

    nouveauNom_.reset();
    if (reponse.NbreChamps >= 0) {
        std::string nouveau = NomDeLaReponse(reponse.Champ[0]);
        if (nouveau != ouverte_->nom)
            nouveauNom_ = std::move(nouveau);
    }
}

void Correction::renomme()
{
    if (!nouveauNom_)
        return;
    const std::string nom = std::move(*nouveauNom_);
    nouveauNom_.reset();
    const std::string nouveau = esd::JoinsChemin(ouverte_->dossier, nom);
    if (!esd::RenommeSansEcraser(ouverte_->fichier, nouveau))
        throw CreationImpossible(nouveau);
    ouverte_->fichier = nouveau;
    ouverte_->nom = nom;
}

std::optional<int> Correction::ligne() const
{
    if (!ouverte_)
        return std::nullopt;
    return ouverte_->ligne;
}

} // namespace workflow
