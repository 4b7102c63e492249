// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/texte_exporte.h"

#include <algorithm>

#include "esd/memoire.h"
#include "esd/windows1252.h"

namespace workflow {

TexteExporte::TexteExporte(Codage codage, std::size_t taillePrevue) : codage_(codage), fichier_(nullptr)
{
    octets_.reserve(taillePrevue);
    esd::ConseilleGrandesPages(octets_.data(), octets_.capacity());
}

// A line may carry a block past its size: room for one more long line.
TexteExporte::TexteExporte(Codage codage, esd::FichierRemplacant& fichier) : TexteExporte(codage, 2 * Bloc)
{
    // Set once the delegated constructor has reserved 2 MiB; from then on finDeLigne() empties the
    // buffer whenever it holds 1 MiB or more.
    fichier_ = &fichier;
}

void TexteExporte::ajouteTexte(std::string_view utf8)
{
    if (codage_ == Codage::Utf8)
        octets_.append(utf8);
    else
        perdusDansLaCellule_ += esd::AjouteEnWindows1252(octets_, utf8);
}

void TexteExporte::ajouteCellule(std::string_view cellule, char cherche, char par)
{
    // An offset, since appending may reallocate the buffer; it keeps the replacement off
    // separators and markup already there.
    const std::size_t debut = octets_.size();
    ajouteTexte(cellule);
    // ASCII bytes stand for themselves in either encoding.
    std::replace(octets_.begin() + static_cast<std::ptrdiff_t>(debut), octets_.end(), cherche, par);
}

void TexteExporte::vide()
{
    // Needs the file constructor: fichier_ is null for a text built in memory, which is taken with
    // prends().
    fichier_->ecris(octets_);
    octets_.clear();
}

esd::ResultatEcriture TexteExporte::termine()
{
    // Lines added since the last full block are still only in octets_.
    vide();
    return fichier_->termine();
}

std::size_t InterditEnXml(const char* p, const char* fin)
{
    // Requires p < fin. Unsigned, so that bytes from 0x80 up don't pass for controls where char is
    // signed.
    const auto octet = static_cast<unsigned char>(*p);
    if (octet < 0x20)
        return octet == '\t' || octet == '\n' || octet == '\r' ? 0 : 1;
    // EF BF BE is U+FFFE and EF BF BF is U+FFFF; the length test stops a truncated sequence being
    // read past fin.
    const bool nonCaractere = octet == 0xEF && fin - p >= 3 && p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF');
    return nonCaractere ? 3 : 0;
}

Mesure MesureCellules(const TableauDepouillement& tableau)
{
    Mesure mesure;
    for (int ligne = 0; ligne < tableau.nbLignes(); ++ligne) {
        for (int colonne = 0; colonne < tableau.nbColonnes(); ++colonne) {
            const std::size_t taille = tableau.cellule(colonne, ligne).size();
            mesure.cellules += taille > 0;
            // UTF-8 bytes, before any escaping or conversion.
            mesure.octets += taille;
        }
    }
    return mesure;
}

}  // namespace workflow
