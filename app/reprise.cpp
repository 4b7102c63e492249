// SPDX-License-Identifier: GPL-3.0-or-later
#include "reprise.h"

#include <sstream>
#include <utility>
#include <string_view>

#include "esd/chemins.h"
#include "esd/fichier.h"

namespace {

// Keeps named values in a text file: this header line, then one line per value. ecris rewrites the
// whole file from the map and Lis fills a new map from it. A file whose first line differs from
// this text in any way is read as empty, so changing the text discards what users have saved.
constexpr std::string_view EnTete = "talvorin reprise 1";

}  // namespace

std::string Reprise::Fichier(const std::string& dossierAppData)
{
    return esd::JoinsChemin(dossierAppData, "Reprise.txt");
}

Reprise Reprise::Lis(const std::string& fichier)
{
    Reprise reprise;
    const auto contenu = esd::LisFichier(fichier);
    if (!contenu)
        return reprise;
    std::istringstream lignes(*contenu);
    std::string ligne;
    if (!std::getline(lignes, ligne) || ligne != EnTete)
        return reprise;
    // The first = separates: "a=b=c" gives the name a and the value "b=c". Lines without one are
    // skipped, and a repeated name keeps its last value.
    while (std::getline(lignes, ligne))
        if (const auto egal = ligne.find('='); egal != std::string::npos)
            reprise.valeurs_[ligne.substr(0, egal)] = ligne.substr(egal + 1);
    return reprise;
}

bool Reprise::ecris(const std::string& fichier) const
{
    std::string contenu = std::string(EnTete) + "\n";
    for (const auto& [cle, valeur] : valeurs_)
        contenu += cle + "=" + valeur + "\n";
    return esd::RemplaceFichier(fichier, contenu) == esd::ResultatEcriture::Ecrit;
}

QString Reprise::valeur(const std::string& cle) const
{
    const auto trouvee = valeurs_.find(cle);
    return trouvee == valeurs_.end() ? QString() : QString::fromStdString(trouvee->second);
}

void Reprise::fixe(const std::string& cle, const QString& valeur)
{
    // One line per value: a value of more lines is not kept rather than
    // kept altered.
    if (valeur.contains(u'\n') || valeur.contains(u'\r'))
        valeurs_.erase(cle);
    else
        valeurs_[cle] = valeur.toStdString();
}
