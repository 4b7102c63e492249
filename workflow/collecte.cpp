#include "workflow/collecte.h"

#include "esd/nettoyage.h"
#include "esd/chemins.h"
#include "esd/fichier.h"
#include "parsing/conversion.h"
#include "parsing/extraction.h"
#include "workflow/listing.h"

namespace workflow {

namespace {

std::string LigneDossierCree(const std::string& dossier)
{
    return "Dossier créé: \"" + dossier + "\".";
}

std::string LigneCompte(int compteur)
{
    return std::to_string(compteur) + " courriel(s) collecté(s).";
}

// A name taken from a message may only name an entry of the folder it is
// joined to, or that folder itself: never its parent, never a deeper folder,
// and never a name the file system would read shorter than it is.
bool NommeUneEntree(const std::string& nom)
{
    return nom != ".." && nom.find(esd::SeparateurChemin) == std::string::npos
        && nom.find('\0') == std::string::npos;
}

class Collecteur {
public:
    explicit Collecteur(const std::string& dossierCorrigible) : corrigible_(dossierCorrigible) {}

    void collecte(const std::string& source)
    {
        const parsing::TQuestionnaire questionnaire = parsing::ExtraisLesChampsEml(source);
        if (questionnaire.NbreChamps <= 0)
            return;
        const std::string reference = esd::OteCaractIllegaux(questionnaire.Champ[1]);
        const std::string nomFichier = questionnaire.Champ[0] + ".txt";
        if (!NommeUneEntree(reference) || !NommeUneEntree(nomFichier))
            return;
        const std::string dest = esd::JoinsChemin(corrigible_, reference);
        if (!esd::DossierExiste(dest) && esd::CreeDossier(dest))
            lignes_.push_back(LigneDossierCree(dest));
        if (parsing::EmlToTxt(source, esd::JoinsChemin(dest, nomFichier)))
            ++compteur_;
    }

    std::vector<std::string> lignes() &&
    {
        lignes_.push_back(LigneCompte(compteur_));
        return std::move(lignes_);
    }

private:
    const std::string& corrigible_;
    std::vector<std::string> lignes_;
    int compteur_ = 0;
};

} // namespace

std::vector<std::string> Collecte(const std::string& dossierCourrier,
                                  const std::string& dossierCorrigible,
                                  const Progression& progression)
{
    Collecteur collecteur(dossierCorrigible);
    // Without a working folder the answers would land in the current folder.
    if (dossierCorrigible.empty())
        return std::move(collecteur).lignes();
    const std::vector<std::string> noms = ListeDossier(dossierCourrier, "*");
    for (std::size_t i = 0; i < noms.size(); ++i) {
        collecteur.collecte(esd::JoinsChemin(dossierCourrier, noms[i]));
        if (progression && !progression(i + 1, noms.size()))
            break;
    }
    return std::move(collecteur).lignes();
}

} // namespace workflow
