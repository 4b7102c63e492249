// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/document_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <utility>

#include "workflow/exportation.h"

namespace workflow {

namespace {

// Only what would end the value or break its line is escaped: ">" and "'"
// need nothing inside a value between double quotes.
constexpr std::string_view Echappement(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '"':
        return "&quot;";
    case '\t':
        return "&#x9;";
    case '\n':
        return "&#xA;";
    case '\r':
        return "&#xD;";
    default:
        return {};
    }
}

// Windows-1252 leaves five bytes undefined; written raw, the C1 controls of
// those values make every XML reader refuse the document, while a character
// reference keeps them.
constexpr std::string_view ReferenceC1(char second)
{
    constexpr std::pair<char, std::string_view> References[]
        = {{'\x81', "&#x81;"}, {'\x8D', "&#x8D;"}, {'\x8F', "&#x8F;"}, {'\x90', "&#x90;"}, {'\x9D', "&#x9D;"}};
    for (const auto& [octet, reference] : References)
        if (octet == second)
            return reference;
    return {};
}

// Cell texts are scanned byte by byte: one look-up per byte keeps that fast.
// Besides what is escaped, the bytes that may begin a character XML forbids
// or one that Windows-1252 lacks a byte for.
constexpr auto AExaminer = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = !Echappement(static_cast<char>(c)).empty() || c < 0x20 || c == 0xEF || c == 0xC2;
    return table;
}();

// How many bytes at `p` a replacement stands for, and which: an escape, a
// character reference, or U+FFFD for a character that no reader would accept
// even escaped.
std::size_t AuRemplacement(const char* p, const char* fin, Codage codage, std::string_view& par)
{
    par = Echappement(*p);
    if (!par.empty())
        return 1;
    if (*p == '\xC2') {
        par = codage == Codage::Windows && fin - p >= 2 ? ReferenceC1(p[1]) : std::string_view();
        return par.empty() ? 0 : 2;
    }
    par = Remplacant;
    return InterditEnXml(p, fin);
}

// Runs of characters needing nothing go across in one piece.
void AjouteEchappe(TexteExporte& sortie, std::string_view texte)
{
    const char* debut = texte.data();
    const char* const fin = texte.data() + texte.size();
    for (const char* p = debut; p != fin; ++p) {
        if (!AExaminer[static_cast<unsigned char>(*p)])
            continue;
        std::string_view par;
        const std::size_t remplaces = AuRemplacement(p, fin, sortie.codage(), par);
        if (remplaces == 0)
            continue;
        sortie.ajouteTexte(std::string_view(debut, static_cast<std::size_t>(p - debut)));
        sortie.ajouteTexte(par);
        p += remplaces - 1;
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

    std::string_view texte() const { return std::string_view(chiffres_.data() + debut_, chiffres_.size() - debut_); }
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
            document.finDeCellule();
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

}  // namespace

void AjouteDocumentTableau(TexteExporte& document, const TableauDepouillement& tableau)
{
    AjouteLigne(document,
        document.codage() == Codage::Utf8 ? "<?xml version=\"1.0\"?>"
                                          : "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
    AjouteLigne(document, "<CONFIG>");
    AjouteLigne(document, "  <grid version=\"3\">");
    AjouteLigne(document, "    <saveoptions create=\"False\" content=\"True\" position=\"False\"/>");
    const std::size_t cellules = MesureCellules(tableau).cellules;
    if (cellules > 0) {
        AjouteLigne(document, "    <content>");
        Balisage cells;
        cells << "      <cells cellcount=\"" << cellules << "\">";
        AjouteLigne(document, cells.texte());
        AjouteCellules(document, tableau);
        AjouteLigne(document, "      </cells>");
        AjouteLigne(document, "    </content>");
    }
    AjouteLigne(document, "  </grid>");
    AjouteLigne(document, "</CONFIG>");
}

}  // namespace workflow
