#include "workflow/exportation.h"

#include <cstddef>
#include <string_view>

#include "esd/ecrivain.h"
#include "workflow/document_xml.h"
#include "workflow/erreurs.h"
#include "workflow/texte_exporte.h"

namespace workflow {

namespace {

// An optional sign, digits, and at most one decimal comma or point followed
// by digits.
bool EstNombre(std::string_view texte)
{
    if (!texte.empty() && (texte.front() == '-' || texte.front() == '+'))
        texte.remove_prefix(1);
    const auto chiffres = [](std::string_view t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t virgule = texte.find_first_of(",.");
    if (virgule == std::string_view::npos)
        return chiffres(texte);
    return chiffres(texte.substr(0, virgule)) && chiffres(texte.substr(virgule + 1));
}

// A spreadsheet program runs a cell beginning with one of these as a formula;
// an apostrophe makes it text again. Signed numbers are left alone.
bool EstFormule(std::string_view texte)
{
    return !texte.empty() && std::string_view("=+-@").find(texte.front()) != std::string_view::npos
        && !EstNombre(texte);
}

// The separator inside a cell becomes the other one: nothing is quoted.
void AjouteChampCSV(TexteExporte& sortie, std::string_view texte, char Sep)
{
    if (EstFormule(texte))
        sortie.ajoute("'");
    const std::string_view autre = Sep == ';' ? "," : ";";
    for (std::size_t sep = texte.find(Sep); sep != std::string_view::npos; sep = texte.find(Sep)) {
        sortie.ajouteTexte(texte.substr(0, sep));
        sortie.ajoute(autre);
        texte.remove_prefix(sep + 1);
    }
    sortie.ajouteTexte(texte);
}

std::string TexteCSV(const TableauDepouillement& tableau, char Sep)
{
    const std::size_t separateurs = static_cast<std::size_t>(tableau.nbLignes()) * (tableau.nbColonnes() + 1);
    TexteExporte sortie(Codage::Windows, MesureCellules(tableau).octets + separateurs);
    const std::string_view separateur(&Sep, 1);
    for (int r = 0; r < tableau.nbLignes(); ++r) {
        if (r > 0)
            sortie.finDeLigne();
        for (int c = 0; c < tableau.nbColonnes(); ++c) {
            if (c > 0)
                sortie.ajoute(separateur);
            AjouteChampCSV(sortie, tableau.cellule(c, r), Sep);
        }
    }
    return sortie.prends();
}

// Built whole before the file is touched, then written in one piece: a
// failure is always reported, never left for the user to find in the file.
void Enregistre(const std::string& NomFichier, const std::string& contenu)
{
    if (NomFichier.empty())
        throw ErreurFichier("Aucun nom de fichier n'a été donné pour l'enregistrement du tableau.");
    switch (esd::EcritFichierDetaille(NomFichier, contenu)) {
    case esd::ResultatEcriture::Ecrit:
        return;
    case esd::ResultatEcriture::CreationImpossible:
        throw ErreurFichier("Impossible d'enregistrer le fichier \"" + NomFichier + "\".");
    case esd::ResultatEcriture::EcritureIncomplete:
        throw ErreurFichier("Le fichier \"" + NomFichier + "\" n'a pu être écrit qu'en partie.");
    }
}

} // namespace

void EnregistreTableauXML(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    Enregistre(NomFichier, DocumentXML(tableau));
}

void EnregistreTableauCSV(const TableauDepouillement& tableau, const std::string& NomFichier, char Sep)
{
    Enregistre(NomFichier, TexteCSV(tableau, Sep));
}

void ExporteTableau(const TableauDepouillement& tableau, int index, const std::string& NomFichier)
{
    switch (static_cast<FormatExport>(index)) {
    case FormatExport::CsvPointVirgule:
        EnregistreTableauCSV(tableau, NomFichier, ';');
        return;
    case FormatExport::CsvVirgule:
        EnregistreTableauCSV(tableau, NomFichier, ',');
        return;
    case FormatExport::XmlUtf8:
        EnregistreTableauXML(tableau, NomFichier);
        return;
    case FormatExport::XmlWindows:
        // Converted while it is built: no temporary file to collide with one
        // of the user's or to be left behind.
        Enregistre(NomFichier, DocumentTableau(tableau, Codage::Windows));
        return;
    }
}

} // namespace workflow
