#include "workflow/exportation.h"

#include <charconv>
#include <cstddef>
#include <string_view>

#include "esd/ecrivain.h"
#include "esd/plateforme.h"
#include "workflow/erreurs.h"

namespace workflow {

namespace {

constexpr std::string_view FinDeLigne = "\r\n";

void AjouteNombre(std::string& sortie, std::size_t nombre)
{
    char chiffres[24];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, nombre).ptr;
    sortie.append(chiffres, fin);
}

// Only what would end the value or break its line is escaped: ">" and "'"
// need nothing inside a value between double quotes.
void AjouteEchappe(std::string& sortie, std::string_view texte)
{
    for (const char c : texte) {
        switch (c) {
        case '&': sortie.append("&amp;"); break;
        case '<': sortie.append("&lt;"); break;
        case '"': sortie.append("&quot;"); break;
        case '\t': sortie.append("&#x9;"); break;
        case '\n': sortie.append("&#xA;"); break;
        case '\r': sortie.append("&#xD;"); break;
        default: sortie.push_back(c);
        }
    }
}

struct Mesure {
    std::size_t cellules = 0;
    std::size_t octets = 0;
};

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

void AjouteCellules(std::string& document, const TableauDepouillement& tableau)
{
    std::size_t numero = 0;
    for (int colonne = 0; colonne < tableau.nbColonnes(); ++colonne) {
        for (int ligne = 0; ligne < tableau.nbLignes(); ++ligne) {
            const std::string_view texte = tableau.cellule(colonne, ligne);
            if (texte.empty())
                continue;
            document.append("        <cell");
            AjouteNombre(document, ++numero);
            document.append(" row=\"");
            AjouteNombre(document, static_cast<std::size_t>(ligne));
            document.append("\" text=\"");
            AjouteEchappe(document, texte);
            document.append("\" column=\"");
            AjouteNombre(document, static_cast<std::size_t>(colonne));
            document.append("\"/>").append(FinDeLigne);
        }
    }
}

// In Windows-1252 one line at a time, so that text the conversion refuses
// costs its own line only; lines joined by CR LF.
void AjouteLigneWindows(std::string& sortie, const std::string& ligne, bool premiere)
{
    if (!premiere)
        sortie.append(FinDeLigne);
    sortie.append(esd::Utf8VersWindows1252(ligne));
}

std::string DocumentWindows(const std::string& document)
{
    std::string sortie;
    sortie.reserve(document.size());
    std::string ligne;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t fin = document.find(FinDeLigne, debut);
        ligne.assign(document, debut, fin == std::string::npos ? std::string::npos : fin - debut);
        AjouteLigneWindows(sortie, ligne, debut == 0);
        if (fin == std::string::npos)
            return sortie;
        debut = fin + FinDeLigne.size();
    }
}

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

void AjouteChampCSV(std::string& ligne, std::string_view texte, char Sep)
{
    if (EstFormule(texte))
        ligne.push_back('\'');
    const char autre = Sep == ';' ? ',' : ';';
    for (const char c : texte)
        ligne.push_back(c == Sep ? autre : c);
}

std::string TexteCSV(const TableauDepouillement& tableau, char Sep)
{
    std::string sortie;
    sortie.reserve(MesureCellules(tableau).octets
                   + static_cast<std::size_t>(tableau.nbLignes()) * (tableau.nbColonnes() + 2));
    std::string ligne;
    for (int r = 0; r < tableau.nbLignes(); ++r) {
        ligne.clear();
        for (int c = 0; c < tableau.nbColonnes(); ++c) {
            if (c > 0)
                ligne.push_back(Sep);
            AjouteChampCSV(ligne, tableau.cellule(c, r), Sep);
        }
        AjouteLigneWindows(sortie, ligne, r == 0);
    }
    return sortie;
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

std::string DocumentXML(const TableauDepouillement& tableau)
{
    const Mesure mesure = MesureCellules(tableau);
    std::string document;
    document.reserve(256 + mesure.octets + mesure.cellules * 64);
    document.append("<?xml version=\"1.0\"?>\r\n"
                    "<CONFIG>\r\n"
                    "  <grid version=\"3\">\r\n"
                    "    <saveoptions create=\"False\" content=\"True\" position=\"False\"/>\r\n");
    if (mesure.cellules > 0) {
        document.append("    <content>\r\n"
                        "      <cells cellcount=\"");
        AjouteNombre(document, mesure.cellules);
        document.append("\">\r\n");
        AjouteCellules(document, tableau);
        document.append("      </cells>\r\n"
                        "    </content>\r\n");
    }
    document.append("  </grid>\r\n"
                    "</CONFIG>\r\n");
    return document;
}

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
        // Converted in memory: no temporary file to collide with one of the
        // user's or to be left behind.
        Enregistre(NomFichier, DocumentWindows(DocumentXML(tableau)));
        return;
    }
}

} // namespace workflow
