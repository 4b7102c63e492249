// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/libelles.h"

#include <algorithm>
#include <string_view>

#include "esd/casse.h"
#include "esd/chemins.h"
#include "esd/lecteur.h"
#include "esd/nettoyage.h"
#include "parsing/questionnaire.h"
#include "workflow/listing.h"

namespace workflow {

namespace {

// Recovers the question labels from answer files. LisCorps runs the lines after the sender line
// into one string, in which LibellesDesChamps pairs start and end markers, so a field may span
// lines, and cuts out the label before each. LibellesDuDossier merges these lists over a folder's
// files, slot by slot.
constexpr std::string_view Debut = "-|";
constexpr std::string_view Fin = "|-";

// The body as the field extraction sees it, the lines run together without
// their leading blanks, and where each line begins in it.
struct Corps {
    std::string texte;
    std::vector<std::size_t> debutsDeLigne;
};

bool LisCorps(esd::LecteurLignes& lecteur, Corps& corps)
{
    std::string ligne;
    bool expediteur = false;
    // The flag is tested before reading, so the line after the sender line is left for the next
    // loop.
    while (!expediteur && lecteur.lis(ligne))
        expediteur = esd::CommenceSansCasse(esd::OteBlancsDebut(ligne), "FROM:");
    while (expediteur && lecteur.lis(ligne)) {
        corps.debutsDeLigne.push_back(corps.texte.size());
        corps.texte += esd::OteBlancsDebut(ligne);
    }
    return expediteur;
}

std::string Libelle(std::string_view avant)
{
    avant = esd::OteBlancs(avant);
    if (!avant.empty() && avant.back() == ':')
        avant = esd::OteBlancs(avant.substr(0, avant.size() - 1));
    return std::string(avant);
}

}  // namespace

std::vector<std::string> LibellesDesChamps(const std::string& NomFichier)
{
    Corps corps;
    esd::LecteurLignes lecteur;
    lecteur.ouvre(NomFichier);
    const bool lu = LisCorps(lecteur, corps);
    std::vector<std::string> libelles;
    if (!lu)
        return libelles;
    std::size_t position = 0;
    while (libelles.size() < static_cast<std::size_t>(parsing::MaxChamps)) {
        const auto debut = corps.texte.find(Debut, position);
        // The search starts past the start marker, so in "-|-" the one bar cannot serve both
        // markers.
        const auto fin = debut == std::string::npos ? debut : corps.texte.find(Fin, debut + Debut.size());
        if (fin == std::string::npos)
            break;
        // Last line start at or before the marker: with starts 0, 12 and 30 and a marker at 20,
        // upper_bound finds 30 and the step back gives 12. The first start is 0, so there is
        // always one to step back to.
        const auto ligne = *std::prev(std::upper_bound(corps.debutsDeLigne.begin(), corps.debutsDeLigne.end(), debut));
        const auto depuis = std::max(ligne, position);
        libelles.push_back(Libelle(std::string_view(corps.texte).substr(depuis, debut - depuis)));
        position = fin + Fin.size();
    }
    return libelles;
}

std::vector<std::string> LibellesDuDossier(const std::string& dossier, int nombre)
{
    std::vector<std::string> libelles(static_cast<std::size_t>(std::max(nombre, 0)));
    auto manquants = static_cast<std::size_t>(std::count(libelles.begin(), libelles.end(), std::string()));
    if (dossier.empty())
        return libelles;
    for (const std::string& nom : ListeDossier(dossier, "*.txt")) {
        if (manquants == 0)
            break;
        const auto trouves = LibellesDesChamps(esd::JoinsChemin(dossier, nom));
        for (std::size_t i = 0; i < std::min(trouves.size(), libelles.size()); ++i) {
            // The first file with a label for a slot wins; each slot is counted down once, so zero
            // ends the loop early.
            if (libelles[i].empty() && !trouves[i].empty()) {
                libelles[i] = trouves[i];
                --manquants;
            }
        }
    }
    return libelles;
}

}  // namespace workflow
