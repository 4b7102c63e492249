// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workflow/tableau.h"

namespace {

using workflow::TableauDepouillement;
using Cellules = std::vector<std::string>;

Cellules Ligne(const TableauDepouillement& tableau, int ligne)
{
    Cellules cellules;
    for (int c = 0; c < tableau.nbColonnes(); ++c)
        cellules.emplace_back(tableau.cellule(c, ligne));
    return cellules;
}

TEST(Tableau, StartsAsTheEmptyHeaderRow)
{
    const TableauDepouillement tableau;
    EXPECT_EQ(tableau.nbLignes(), 1);
    EXPECT_EQ(tableau.nbColonnes(), 3);
    EXPECT_EQ(Ligne(tableau, 0), Cellules(3));
    EXPECT_EQ(tableau.dossier(), "");
}

TEST(Tableau, RemovedCellsDoNotComeBack)
{
    TableauDepouillement tableau;
    tableau.fixeNbColonnes(5);
    tableau.fixeNbLignes(3);
    tableau.fixeLigne(1, {"a", "b", "c", "d", "e"});
    tableau.fixeLigne(2, {"f", "g", "h", "i"});
    tableau.fixeNbColonnes(3);
    tableau.fixeNbLignes(2);
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"a", "b", "c"}));
    tableau.fixeNbColonnes(5);
    tableau.fixeNbLignes(3);
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"a", "b", "c", "", ""}));
    EXPECT_EQ(Ligne(tableau, 2), Cellules(5));
}

TEST(Tableau, CellsBeyondTheColumnCountAreNotKept)
{
    TableauDepouillement tableau;
    tableau.fixeLigne(0, {"a", "b", "c", "d"});
    tableau.fixeCellule(3, 0, "e");
    tableau.fixeNbColonnes(4);
    EXPECT_EQ(Ligne(tableau, 0), (Cellules{"a", "b", "c", ""}));
}

// A tally makes its rows apart, on the threads that read the files.
TEST(Tableau, ARowMadeApartKeepsOnlyTheTablesColumns)
{
    TableauDepouillement tableau;
    tableau.fixeNbLignes(2);
    tableau.poseLigne(1, workflow::CellulesLigne({"a", "", "", "d"}));
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"a", "", ""}));
    tableau.fixeNbColonnes(5);
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"a", "", "", "", ""}));
    tableau.poseLigne(1, workflow::CellulesLigne({"", "b", "", "d", "", ""}));
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"", "b", "", "d", ""}));
}

TEST(Tableau, OneCellChangesAloneAndEmptyCellsStayEmpty)
{
    TableauDepouillement tableau;
    tableau.fixeNbColonnes(6);
    tableau.fixeNbLignes(2);
    tableau.fixeLigne(1, {"a", "", "c"});
    tableau.fixeCellule(4, 1, "e");
    tableau.fixeCellule(0, 1, "alpha");
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"alpha", "", "c", "", "e", ""}));
    tableau.fixeCellule(4, 1, "");
    tableau.fixeCellule(2, 1, "");
    EXPECT_EQ(Ligne(tableau, 1), (Cellules{"alpha", "", "", "", "", ""}));
}

TEST(Tableau, CellsOutsideTheTableReadEmptyAndIgnoreWrites)
{
    TableauDepouillement tableau;
    tableau.fixeCellule(-1, 0, "x");
    tableau.fixeCellule(0, 1, "x");
    tableau.fixeCellule(0, -1, "x");
    tableau.fixeLigne(1, {"x"});
    EXPECT_EQ(tableau.nbLignes(), 1);
    EXPECT_EQ(Ligne(tableau, 0), Cellules(3));
    EXPECT_EQ(tableau.cellule(3, 0), "");
    EXPECT_EQ(tableau.cellule(0, 5), "");
    EXPECT_EQ(tableau.cellule(-1, -1), "");
}

TEST(Tableau, ARowCanBeRebuiltFromItsOwnCells)
{
    TableauDepouillement tableau;
    tableau.fixeLigne(0, {"premier", "second", "troisième"});
    tableau.fixeLigne(0, {tableau.cellule(2, 0), tableau.cellule(0, 0), tableau.cellule(1, 0)});
    EXPECT_EQ(Ligne(tableau, 0), (Cellules{"troisième", "premier", "second"}));
    tableau.fixeCellule(1, 0, tableau.cellule(0, 0));
    EXPECT_EQ(Ligne(tableau, 0), (Cellules{"troisième", "troisième", "second"}));
}

// UTF-8 stays as it is, control bytes included; bytes that are not UTF-8
// come from a Windows-1252 answer file, and are read so once, here.
TEST(Tableau, HoldsEveryCellAsUtf8)
{
    TableauDepouillement tableau;
    const std::string texte("a\0b\r\né", 7);
    tableau.fixeCellule(1, 0, texte);
    EXPECT_EQ(tableau.cellule(1, 0), texte);
    tableau.fixeLigne(0, {"v\xe9g\xe9tarien", "\x80\xff", "\xc3\x28"});
    EXPECT_EQ(Ligne(tableau, 0), (Cellules{"végétarien", "\xe2\x82\xac\xc3\xbf", "\xc3\x83("}));
}

TEST(Tableau, ARowKeepsItsFileWhenItsCellsChangeAndLosesItWithTheRow)
{
    TableauDepouillement tableau;
    tableau.fixeNbLignes(3);
    EXPECT_EQ(tableau.fichier(1), "");
    tableau.fixeFichier(1, "alice.txt");
    tableau.fixeFichier(2, "bob.txt");
    tableau.fixeLigne(1, {"robert"});
    tableau.fixeCellule(0, 1, "");
    EXPECT_EQ(tableau.fichier(1), "alice.txt");
    tableau.fixeNbLignes(2);
    tableau.fixeNbLignes(3);
    EXPECT_EQ(tableau.fichier(2), "");
    tableau.fixeFichier(7, "ailleurs.txt");
    EXPECT_EQ(tableau.fichier(7), "");
    EXPECT_EQ(tableau.fichier(-1), "");
}

}  // namespace
