// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/exportation.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "workflow/document_xml.h"
#include "workflow/ecriture_export.h"
#include "workflow/formats_export.h"
#include "workflow/nombre.h"
#include "workflow/texte_exporte.h"

namespace workflow {

namespace {

// A spreadsheet program runs a cell beginning with one of these as a formula;
// an apostrophe makes it text again. Signed numbers are left alone.
bool EstFormule(std::string_view texte)
{
    if (texte.empty())
        return false;
    switch (texte.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
        return !EstNombre(texte);
    default:
        return false;
    }
}

// `texte` with every `cherche` made `par`.
void AjouteRemplace(TexteExporte& sortie, std::string_view texte, char cherche, std::string_view par)
{
    for (std::size_t trouve = texte.find(cherche); trouve != std::string_view::npos; trouve = texte.find(cherche)) {
        sortie.ajouteTexte(texte.substr(0, trouve));
        sortie.ajoute(par);
        texte.remove_prefix(trouve + 1);
    }
    sortie.ajouteTexte(texte);
}

// A cell beginning with a double quote would open a quoted field that
// swallows the rows after it: it is quoted, its quotes doubled (RFC 4180),
// after the separator swap.
void AjouteChampCite(TexteExporte& sortie, std::string_view cellule, char Sep, char autre)
{
    std::string permute(cellule);
    std::replace(permute.begin(), permute.end(), Sep, autre);
    sortie.ajoute("\"");
    AjouteRemplace(sortie, permute, '"', "\"\"");
    sortie.ajoute("\"");
}

// The separator inside a cell becomes the other one, and a formula is
// neutralised; nothing else changes. The tests look at the first byte only,
// ASCII in either reading of the text.
void AjouteChampCSV(TexteExporte& sortie, std::string_view cellule, char Sep)
{
    const char autre = Sep == ';' ? ',' : ';';
    if (!cellule.empty() && cellule.front() == '"') {
        AjouteChampCite(sortie, cellule, Sep, autre);
        return;
    }
    if (EstFormule(cellule))
        sortie.ajoute("'");
    sortie.ajouteCellule(cellule, Sep, autre);
}

void AjouteTexteCSV(TexteExporte& sortie, const TableauDepouillement& tableau, char Sep)
{
    const std::string_view separateur(&Sep, 1);
    for (int r = 0; r < tableau.nbLignes(); ++r) {
        if (r > 0)
            sortie.finDeLigne();
        for (int c = 0; c < tableau.nbColonnes(); ++c) {
            if (c > 0)
                sortie.ajoute(separateur);
            AjouteChampCSV(sortie, tableau.cellule(c, r), Sep);
            sortie.finDeCellule();
        }
    }
}

// Written while it is built (see TexteExporte), put in place once complete.
template <typename Remplissage>
std::size_t Enregistre(const std::string& NomFichier, Codage codage, Remplissage remplit)
{
    ExigeNom(NomFichier);
    esd::FichierRemplacant fichier(NomFichier);
    if (!fichier.ouvert())
        VerifieEcriture(NomFichier, esd::ResultatEcriture::CreationImpossible, fichier.erreur());
    TexteExporte sortie(codage, fichier);
    remplit(sortie);
    const esd::ResultatEcriture resultat = sortie.termine();
    VerifieEcriture(NomFichier, resultat, fichier.erreur());
    return sortie.cellulesAlterees();
}

std::size_t EnregistreDocument(const TableauDepouillement& tableau, const std::string& NomFichier, Codage codage)
{
    return Enregistre(NomFichier, codage, [&](TexteExporte& sortie) { AjouteDocumentTableau(sortie, tableau); });
}

}  // namespace

std::size_t EnregistreTableauXML(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    return EnregistreDocument(tableau, NomFichier, Codage::Utf8);
}

std::size_t EnregistreTableauXMLWindows(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    // Converted while it is built: no temporary copy in UTF-8 to read back.
    return EnregistreDocument(tableau, NomFichier, Codage::Windows);
}

std::size_t EnregistreTableauCSV(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep)
{
    return Enregistre(NomFichier, Codage::Windows, [&](TexteExporte& sortie) { AjouteTexteCSV(sortie, tableau, Sep); });
}

std::size_t EnregistreTableauCSVUtf8(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep)
{
    return Enregistre(NomFichier, Codage::Utf8, [&](TexteExporte& sortie) {
        // The byte-order mark by which spreadsheet programs tell UTF-8 from
        // their own code page.
        sortie.ajoute("\xEF\xBB\xBF");
        AjouteTexteCSV(sortie, tableau, Sep);
    });
}

std::size_t ExporteTableau(const TableauDepouillement& tableau, int index, const std::string& NomFichier)
{
    const FormatExport* format = FormatDIndex(index);
    return format ? format->ecris(tableau, NomFichier) : 0;
}

}  // namespace workflow
