#include "workflow/texte_exporte.h"

#include "esd/memoire.h"
#include "esd/windows1252.h"

namespace workflow {

TexteExporte::TexteExporte(Codage codage, std::size_t taillePrevue) : codage_(codage)
{
    octets_.reserve(taillePrevue);
    esd::ConseilleGrandesPages(octets_.data(), octets_.capacity());
}

void TexteExporte::ajouteTexte(std::string_view texte)
{
    if (refusee_)
        return;
    if (codage_ == Codage::Utf8) {
        octets_.append(texte);
    } else if (!esd::AjouteEnWindows1252(octets_, texte)) {
        octets_.resize(debutLigne_);
        refusee_ = true;
    }
}

void TexteExporte::finDeLigne()
{
    octets_.append("\r\n");
    debutLigne_ = octets_.size();
    refusee_ = false;
}

Mesure MesureCellules(const TableauDepouillement& tableau)
{
    Mesure mesure;
    for (int ligne = 0; ligne < tableau.nbLignes(); ++ligne) {
        for (int colonne = 0; colonne < tableau.nbColonnes(); ++colonne) {
            const std::size_t taille = tableau.cellule(colonne, ligne).size();
            mesure.cellules += taille > 0;
            mesure.octets += taille;
        }
    }
    return mesure;
}

} // namespace workflow
