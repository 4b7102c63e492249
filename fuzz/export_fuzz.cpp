// SPDX-License-Identifier: GPL-3.0-or-later
// The table writers on arbitrary tables: the XML document parses back to the
// table's non-empty cells, and the CSV has one line per row.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>

#include "esd/fichier.h"
#include "esd/windows1252.h"
#include "lecteur_xml.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"
#include "workflow/tableau.h"

namespace {

using Cellules = std::map<std::pair<int, int>, std::string>;  // (column, row)

const std::string* Attribut(const fuzz::Element& e, const std::string& nom)
{
    for (const auto& [cle, valeur] : e.attributs)
        if (cle == nom)
            return &valeur;
    return nullptr;
}

Cellules CellulesDuDocument(const std::string& document)
{
    auto racine = fuzz::LecteurXml(document).document();
    if (!racine || racine->nom != "CONFIG" || racine->enfants.size() != 1)
        std::abort();
    const fuzz::Element& grille = racine->enfants[0];
    Cellules cellules;
    if (grille.enfants.size() == 1)
        return cellules;
    if (grille.enfants.size() != 2 || grille.enfants[1].enfants.size() != 1)
        std::abort();
    const fuzz::Element& liste = grille.enfants[1].enfants[0];
    int numero = 0;
    for (const fuzz::Element& cellule : liste.enfants) {
        const auto* ligne = Attribut(cellule, "row");
        const auto* colonne = Attribut(cellule, "column");
        const auto* texte = Attribut(cellule, "text");
        if (cellule.nom != "cell" + std::to_string(++numero) || !ligne || !colonne || !texte || texte->empty())
            std::abort();
        cellules[{std::stoi(*colonne), std::stoi(*ligne)}] = *texte;
    }
    const auto* nombre = Attribut(liste, "cellcount");
    if (!nombre || *nombre != std::to_string(numero))
        std::abort();
    return cellules;
}

// The file an export of `format` writes.
std::string Exporte(const workflow::TableauDepouillement& tableau, workflow::Format format)
{
    char modele[] = "/tmp/talvorin-fuzz-XXXXXX";
    ::close(::mkstemp(modele));
    workflow::ExporteTableau(tableau, workflow::IndexFormat(format), modele);
    auto contenu = esd::LisFichier(modele);
    ::unlink(modele);
    if (!contenu)
        std::abort();
    return std::move(*contenu);
}

// A cell as the document holds it: text that is not UTF-8 read as
// Windows-1252 (by the table), what XML forbids as U+FFFD.
std::string CommeDansLeDocument(const std::string& cellule)
{
    const std::string texte = esd::EstUtf8Valide(cellule) ? cellule : esd::Windows1252VersUtf8(cellule);
    std::string resultat;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        if (octet < 0x20 && octet != '\t' && octet != '\n' && octet != '\r') {
            resultat += "\xEF\xBF\xBD";
        } else if (texte.compare(i, 3, "\xEF\xBF\xBE") == 0 || texte.compare(i, 3, "\xEF\xBF\xBF") == 0) {
            resultat += "\xEF\xBF\xBD";
            i += 2;
        } else {
            resultat += texte[i];
        }
    }
    return resultat;
}

// A quoted cell starts right after a separator (or the line's start) and
// ends at a quote not doubled.
int SeparateursHorsGuillemets(std::string_view ligne)
{
    int separateurs = 0;
    bool cite = false;
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        if (cite) {
            if (ligne[i] == '"' && i + 1 < ligne.size() && ligne[i + 1] == '"')
                ++i;
            else if (ligne[i] == '"')
                cite = false;
        } else if (ligne[i] == '"' && (i == 0 || ligne[i - 1] == ';')) {
            cite = true;
        } else {
            separateurs += ligne[i] == ';';
        }
    }
    return separateurs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider entree(data, size);
    workflow::TableauDepouillement tableau;
    tableau.fixeNbColonnes(entree.ConsumeIntegralInRange(3, 12));
    tableau.fixeNbLignes(entree.ConsumeIntegralInRange(1, 12));
    Cellules attendues;
    while (entree.remaining_bytes() > 0) {
        const int colonne = entree.ConsumeIntegralInRange(0, tableau.nbColonnes() - 1);
        const int ligne = entree.ConsumeIntegralInRange(0, tableau.nbLignes() - 1);
        const std::string texte = entree.ConsumeRandomLengthString(64);
        tableau.fixeCellule(colonne, ligne, texte);
        if (texte.empty())
            attendues.erase({colonne, ligne});
        else
            attendues[{colonne, ligne}] = CommeDansLeDocument(texte);
    }
    if (CellulesDuDocument(Exporte(tableau, workflow::Format::XmlUtf8)) != attendues)
        std::abort();

    // Format 3 keeps every cell, and must stay well-formed: no byte that
    // Windows-1252 leaves undefined, which every XML reader refuses.
    const std::string windows = Exporte(tableau, workflow::Format::XmlWindows);
    if (CellulesDuDocument(windows).size() != attendues.size()
        || windows.find_first_of("\x81\x8D\x8F\x90\x9D") != std::string::npos)
        std::abort();
    // The workbook is written whatever the cells hold: a zip archive.
    if (Exporte(tableau, workflow::Format::Xlsx).rfind("PK\x03\x04", 0) != 0)
        std::abort();

    const std::string csv = Exporte(tableau, workflow::Format::CsvPointVirgule);
    bool celluleAvecSaut = false;
    for (const auto& [position, texte] : attendues)
        celluleAvecSaut |= texte.find_first_of("\r\n") != std::string::npos;
    if (celluleAvecSaut)
        return 0;
    // Separators inside cells were swapped, and a cell beginning with a
    // quote is quoted: outside quoted cells, each line holds exactly the
    // separators between its cells.
    std::size_t lignes = 0;
    for (std::size_t debut = 0;; ++lignes) {
        const std::size_t fin = std::min(csv.find("\r\n", debut), csv.size());
        const std::string_view ligne(csv.data() + debut, fin - debut);
        if (ligne.find_first_of("\r\n") != std::string_view::npos
            || SeparateursHorsGuillemets(ligne) != tableau.nbColonnes() - 1)
            std::abort();
        if (fin == csv.size())
            break;
        debut = fin + 2;
    }
    if (lignes + 1 != static_cast<std::size_t>(tableau.nbLignes()))
        std::abort();
    return 0;
}
