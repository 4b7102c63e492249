#include "workflow/correction.h"

#include "esd/nettoyage.h"
#include "esd/plateforme.h"
#include "parsing/extraction.h"
#include "workflow/erreurs.h"
#include "workflow/ligne_reponse.h"

namespace workflow {

namespace {

std::string FichierDeLaReponse(const std::string& dossier, const std::string& expediteur)
{
    return esd::JoinsChemin(dossier, esd::OteCaractIllegaux(expediteur) + ".txt");
}

ErreurFichier CreationImpossible(const std::string& fichier)
{
    return ErreurFichier("Unable to create file \"" + fichier + "\"");
}

} // namespace

std::string Correction::ouvre(const TableauDepouillement& tableau, int ligne)
{
    const std::string fichier =
        FichierDeLaReponse(tableau.dossier(), std::string(tableau.cellule(0, ligne)));
    auto contenu = esd::LisFichier(fichier);
    if (!contenu)
        throw ErreurFichier("Unable to open file \"" + fichier + "\"");
    ouverte_ = Ouverte{fichier, tableau.dossier(), ligne, tableau.generation()};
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
        std::string nouveau = FichierDeLaReponse(ouverte_->dossier, reponse.Champ[0]);
        if (nouveau != ouverte_->fichier)
            nouveauNom_ = std::move(nouveau);
    }
}

void Correction::renomme()
{
    if (!nouveauNom_)
        return;
    const std::string nouveau = std::move(*nouveauNom_);
    nouveauNom_.reset();
    if (!esd::RenommeSansEcraser(ouverte_->fichier, nouveau))
        throw CreationImpossible(nouveau);
    ouverte_->fichier = nouveau;
}

std::optional<int> Correction::ligne() const
{
    if (!ouverte_)
        return std::nullopt;
    return ouverte_->ligne;
}

} // namespace workflow
