#include "workflow/exportation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "esd/ecrivain.h"
#include "esd/plateforme.h"
#include "workflow/erreurs.h"

namespace workflow {

namespace {

enum class Codage { Utf8, Windows };

// The text of an exported file, built whole in memory. In Windows-1252 a line
// holding text that the conversion refuses is left empty, and only that line:
// the same as converting each finished line, without a second pass over the
// text. Markup and separators are ASCII, so they cannot split a character.
class TexteExporte {
public:
    TexteExporte(Codage codage, std::size_t taillePrevue) : codage_(codage)
    {
        octets_.reserve(taillePrevue);
    }

    // Markup, separators, numbers: ASCII, the same in both encodings.
    void ajoute(std::string_view ascii)
    {
        if (!refusee_)
            octets_.append(ascii);
    }

    // Text taken from a cell.
    void ajouteTexte(std::string_view texte)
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

    void finDeLigne()
    {
        octets_.append("\r\n");
        debutLigne_ = octets_.size();
        refusee_ = false;
    }

    std::string prends() { return std::move(octets_); }

private:
    Codage codage_;
    std::string octets_;
    std::size_t debutLigne_ = 0;
    bool refusee_ = false;
};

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

// Only what would end the value or break its line is escaped: ">" and "'"
// need nothing inside a value between double quotes.
constexpr std::string_view Echappement(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '"': return "&quot;";
    case '\t': return "&#x9;";
    case '\n': return "&#xA;";
    case '\r': return "&#xD;";
    default: return {};
    }
}

// Cell texts are scanned byte by byte: one look-up per byte keeps that fast.
constexpr auto AEchapper = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = !Echappement(static_cast<char>(c)).empty();
    return table;
}();

// Runs of characters needing no escape go across in one piece.
void AjouteEchappe(TexteExporte& sortie, std::string_view texte)
{
    const char* debut = texte.data();
    const char* const fin = texte.data() + texte.size();
    for (const char* p = debut; p != fin; ++p) {
        if (!AEchapper[static_cast<unsigned char>(*p)])
            continue;
        sortie.ajouteTexte(std::string_view(debut, static_cast<std::size_t>(p - debut)));
        sortie.ajoute(Echappement(*p));
        debut = p + 1;
    }
    sortie.ajouteTexte(std::string_view(debut, static_cast<std::size_t>(fin - debut)));
}

// Markup and numbers put together on the stack, to reach the text in one
// append: a million cells make the number of appends count.
class Balisage {
public:
    Balisage& operator<<(std::string_view ascii)
    {
        fin_ = std::copy(ascii.begin(), ascii.end(), fin_);
        return *this;
    }
    Balisage& operator<<(std::size_t nombre)
    {
        fin_ = std::to_chars(fin_, octets_.data() + octets_.size(), nombre).ptr;
        return *this;
    }
    std::string_view texte() const
    {
        return std::string_view(octets_.data(), static_cast<std::size_t>(fin_ - octets_.data()));
    }

private:
    // Room for the longest tag head or tail with numbers of 20 digits.
    std::array<char, 96> octets_;
    char* fin_ = octets_.data();
};

// A count going up one at a time, kept in decimal: cell numbers and row
// indices follow each other, which spares a conversion for every cell.
class CompteurDecimal {
public:
    CompteurDecimal() { chiffres_.back() = '0'; }

    std::string_view texte() const
    {
        return std::string_view(chiffres_.data() + debut_, chiffres_.size() - debut_);
    }
    void suivant()
    {
        std::size_t i = chiffres_.size() - 1;
        for (; chiffres_[i] == '9'; --i) {
            chiffres_[i] = '0';
            if (i == debut_) {
                chiffres_[--debut_] = '1';
                return;
            }
        }
        ++chiffres_[i];
    }

private:
    std::array<char, 24> chiffres_{};
    std::size_t debut_ = chiffres_.size() - 1;
};

void AjouteCellules(TexteExporte& document, const TableauDepouillement& tableau)
{
    CompteurDecimal numero;
    for (int colonne = 0; colonne < tableau.nbColonnes(); ++colonne) {
        Balisage queue;
        queue << "\" column=\"" << static_cast<std::size_t>(colonne) << "\"/>";
        CompteurDecimal ligne;
        for (int r = 0; r < tableau.nbLignes(); ++r, ligne.suivant()) {
            const std::string_view texte = tableau.cellule(colonne, r);
            if (texte.empty())
                continue;
            numero.suivant();
            Balisage tete;
            tete << "        <cell" << numero.texte() << " row=\"" << ligne.texte() << "\" text=\"";
            document.ajoute(tete.texte());
            AjouteEchappe(document, texte);
            document.ajoute(queue.texte());
            document.finDeLigne();
        }
    }
}

void AjouteLigne(TexteExporte& document, std::string_view ligne)
{
    document.ajoute(ligne);
    document.finDeLigne();
}

std::string Document(const TableauDepouillement& tableau, Codage codage)
{
    const Mesure mesure = MesureCellules(tableau);
    TexteExporte document(codage, 256 + mesure.octets + mesure.cellules * 64);
    AjouteLigne(document, "<?xml version=\"1.0\"?>");
    AjouteLigne(document, "<CONFIG>");
    AjouteLigne(document, "  <grid version=\"3\">");
    AjouteLigne(document, "    <saveoptions create=\"False\" content=\"True\" position=\"False\"/>");
    if (mesure.cellules > 0) {
        AjouteLigne(document, "    <content>");
        Balisage cells;
        cells << "      <cells cellcount=\"" << mesure.cellules << "\">";
        AjouteLigne(document, cells.texte());
        AjouteCellules(document, tableau);
        AjouteLigne(document, "      </cells>");
        AjouteLigne(document, "    </content>");
    }
    AjouteLigne(document, "  </grid>");
    AjouteLigne(document, "</CONFIG>");
    return document.prends();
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

std::string DocumentXML(const TableauDepouillement& tableau)
{
    return Document(tableau, Codage::Utf8);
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
        // Converted while it is built: no temporary file to collide with one
        // of the user's or to be left behind.
        Enregistre(NomFichier, Document(tableau, Codage::Windows));
        return;
    }
}

} // namespace workflow
