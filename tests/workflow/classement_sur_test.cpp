// SPDX-License-Identifier: GPL-3.0-or-later
// Answers filed safely: names the file system takes, no write outside the
// working folder, nothing left behind, the true cause of a failure told.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "parsing/texte_reponse.h"
#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"
#include "support/petit_disque.h"
#include "workflow/collecte.h"
#include "workflow/depouillement.h"
#include "workflow/tableau.h"

namespace fs = std::filesystem;

namespace {

using Lignes = std::vector<std::string>;

std::string Reponse(const std::string& expediteur, const std::string& reference)
{
    return "Subject: Re: Excursion\r\nFrom: " + expediteur + "\r\n\r\nNotre référence -|" + reference
        + "|- (ne pas modifier)\r\n14-17 mai : -| 2 |-\r\n";
}

bool Contient(const Lignes& lignes, const std::string& texte)
{
    return std::any_of(
        lignes.begin(), lignes.end(), [&](const std::string& ligne) { return ligne.find(texte) != std::string::npos; });
}

std::string Texte(const Lignes& lignes)
{
    std::string texte;
    for (const std::string& ligne : lignes)
        texte += ligne + "\n";
    return texte;
}

std::vector<std::string> Noms(const fs::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(dossier))
        noms.push_back(entree.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// An old file of this program's temporary kind, as a killed run leaves it.
void PlanteReste(const std::string& chemin, bool ancien)
{
    test::EcritOctets(chemin, "à moitié");
    if (!ancien)
        return;
    const timespec dates[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), dates, 0), 0);
}

class ClassementSur : public testing::Test {
protected:
    ClassementSur()
    {
        fs::create_directory(courrier);
        fs::create_directory(corrigible);
        fs::create_directory(ailleurs);
    }

    void AjouteMessage(const std::string& nom, const std::string& expediteur, const std::string& reference)
    {
        test::EcritOctets(fs::path(courrier) / nom, Reponse(expediteur, reference));
    }

    test::DossierTemporaire racine;
    const std::string courrier = racine / "courrier";
    const std::string corrigible = racine / "Corrigible";
    const std::string ailleurs = racine / "ailleurs";
};

// Whatever bears an answer's name stays as it is: a corrected answer, a link
// (never followed), a folder.
TEST_F(ClassementSur, WhatBearsAnAnswersNameIsNeverTouched)
{
    const std::string reference = corrigible + "/R";
    fs::create_directory(reference);
    test::EcritOctets(reference + "/a@exemple.fr.txt", "corrigé");
    fs::create_symlink(ailleurs + "/b.txt", reference + "/b@exemple.fr.txt");
    fs::create_directory(reference + "/c@exemple.fr.txt");
    for (const char* expediteur : {"a", "b", "c"})
        AjouteMessage(std::string(expediteur) + ".eml", std::string(expediteur) + "@exemple.fr", "R");
    const auto resultat = workflow::Collecte(courrier, corrigible);
    EXPECT_EQ(resultat.comptes.classeesMaintenant, 0u) << Texte(resultat.lignes);
    EXPECT_EQ(test::LitOctets(reference + "/a@exemple.fr.txt"), "corrigé");
    EXPECT_TRUE(fs::is_symlink(reference + "/b@exemple.fr.txt"));
    EXPECT_FALSE(fs::exists(ailleurs + "/b.txt"));
    EXPECT_TRUE(fs::is_directory(reference + "/c@exemple.fr.txt"));
    EXPECT_TRUE(fs::is_empty(reference + "/c@exemple.fr.txt"));
}

// An answer whose reference folder is a file is not written, and its failure
// reaches none of the answers after it.
TEST_F(ClassementSur, AnAnswerThatCannotBeWrittenLeavesTheNextOneWhole)
{
    test::EcritOctets(corrigible + "/Fichier", "");
    AjouteMessage("1.eml", "a@exemple.fr", "Fichier");
    AjouteMessage("2.eml", "n@exemple.fr", "R");
    const auto resultat = workflow::Collecte(courrier, corrigible);
    EXPECT_EQ(resultat.comptes.classeesMaintenant, 1u) << Texte(resultat.lignes);
    EXPECT_EQ(test::LitOctets(corrigible + "/Fichier"), "");
    EXPECT_EQ(test::LitOctets(corrigible + "/R/n@exemple.fr.txt"),
        parsing::TexteDeReponse(Reponse("n@exemple.fr", "R")).texte);
}

// No part of an answer under its name, and no temporary file left: the next
// collection writes it whole.
TEST_F(ClassementSur, AnAnswerWrittenInPartLeavesNothing)
{
    AjouteMessage("1.eml", "a@exemple.fr", "R");
    {
        test::LimiteTailleFichiers limite(4);
        const auto resultat = workflow::Collecte(courrier, corrigible);
        EXPECT_EQ(resultat.comptes.classeesMaintenant, 0u) << Texte(resultat.lignes);
    }
    EXPECT_TRUE(!fs::exists(corrigible + "/R") || fs::is_empty(corrigible + "/R"));
    EXPECT_EQ(workflow::Collecte(courrier, corrigible).comptes.classeesMaintenant, 1u);
    EXPECT_EQ(Noms(corrigible + "/R"), std::vector<std::string>{"a@exemple.fr.txt"});
    EXPECT_EQ(test::LitOctets(corrigible + "/R/a@exemple.fr.txt"),
        parsing::TexteDeReponse(Reponse("a@exemple.fr", "R")).texte);
}

TEST_F(ClassementSur, NamesTooLongForTheDiskAreShortenedTheSameWayEachTime)
{
    const std::string longNom(280, 'n');
    const std::string autreLongNom = std::string(279, 'n') + "x";
    const std::string longueReference = std::string(150, 'R') + "é" + std::string(150, 'r');
    AjouteMessage("1.eml", "\"" + longNom + "\" <a@exemple.fr>", longueReference);
    AjouteMessage("2.eml", "\"" + autreLongNom + "\" <a@exemple.fr>", longueReference);

    const Lignes premiere = workflow::Collecte(courrier, corrigible).lignes;
    EXPECT_TRUE(Contient(premiere, "2 courriel(s) collecté(s).")) << Texte(premiere);
    const auto dossiers = Noms(corrigible);
    ASSERT_EQ(dossiers.size(), 1u);
    EXPECT_LE(dossiers[0].size(), 255u);
    EXPECT_TRUE(dossiers[0].starts_with(std::string(150, 'R') + "é")) << dossiers[0];
    const auto fichiers = Noms(fs::path(corrigible) / dossiers[0]);
    ASSERT_EQ(fichiers.size(), 2u) << Texte(premiere);
    for (const std::string& fichier : fichiers) {
        EXPECT_LE(fichier.size(), 255u);
        EXPECT_TRUE(fichier.starts_with("nnnnnnnn") && fichier.ends_with(".txt")) << fichier;
    }

    // Found again under the same names: already filed, nothing added.
    const auto seconde = workflow::Collecte(courrier, corrigible);
    EXPECT_TRUE(Contient(seconde.lignes, "0 courriel(s) collecté(s).")) << Texte(seconde.lignes);
    EXPECT_EQ(seconde.comptes.classeesAvant, 2u) << Texte(seconde.lignes);
    EXPECT_EQ(Noms(corrigible), dossiers);
    EXPECT_EQ(Noms(fs::path(corrigible) / dossiers[0]), fichiers);

    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, (fs::path(corrigible) / dossiers[0]).string());
    EXPECT_EQ(tableau.nbLignes(), 3);
}

TEST_F(ClassementSur, AReferenceFolderPlantedAsASymbolicLinkIsNotFollowed)
{
    fs::create_directory_symlink(ailleurs, fs::path(corrigible) / "Toulouse 02");
    AjouteMessage("1.eml", "Membre A <a@exemple.fr>", "Toulouse 02");

    const Lignes lignes = workflow::Collecte(courrier, corrigible).lignes;
    EXPECT_TRUE(fs::is_empty(ailleurs));
    EXPECT_TRUE(Contient(lignes, "0 courriel(s) collecté(s).")) << Texte(lignes);
    EXPECT_TRUE(Contient(lignes, "un lien symbolique porte ce nom")) << Texte(lignes);
}

TEST_F(ClassementSur, AReferenceFolderSwappedForALinkDuringACollectionKeepsItsAnswersInside)
{
    for (const char nom : std::string("abcdef"))
        AjouteMessage(std::string(1, nom) + ".eml", std::string("Membre ") + nom + " <m@exemple.fr>", "Toulouse 02");
    const fs::path reference = fs::path(corrigible) / "Toulouse 02";
    bool echange = false;
    const Lignes lignes = workflow::Collecte(courrier, corrigible, [&](std::size_t faits, std::size_t) {
        if (faits == 2 && !echange) {
            fs::rename(reference, fs::path(corrigible) / "ancien");
            fs::create_directory_symlink(ailleurs, reference);
            echange = true;
        }
        return true;
    }).lignes;
    ASSERT_TRUE(echange);
    EXPECT_TRUE(fs::is_empty(ailleurs)) << Texte(lignes);
    EXPECT_EQ(Noms(fs::path(corrigible) / "ancien").size(), 6u) << Texte(lignes);
    EXPECT_TRUE(Contient(lignes, "6 courriel(s) collecté(s).")) << Texte(lignes);
}

TEST_F(ClassementSur, AFullDiskIsToldAsSuchAndLeavesNoEmptyAnswer)
{
    test::PetitDisque disque(64 * 1024);
    if (!disque.monte())
        GTEST_SKIP() << "mounting a small disk needs the administrator";
    const std::string plein = disque / "Corrigible";
    fs::create_directory(plein);
    fs::create_directory(fs::path(plein) / "Toulouse 02");
    // The disk filled up to its last block.
    test::EcritOctets(disque / "remplissage", std::string(60 * 1024, 'x'));
    for (const char nom : std::string("abc"))
        test::EcritOctets(fs::path(courrier) / (std::string(1, nom) + ".eml"),
            Reponse(std::string("Membre ") + nom + " <m@exemple.fr>", "Toulouse 02") + std::string(6000, nom));
    const Lignes lignes = workflow::Collecte(courrier, plein).lignes;
    EXPECT_TRUE(Contient(lignes, "le disque est plein ; libérez de la place, puis recommencez.")) << Texte(lignes);
    EXPECT_FALSE(Contient(lignes, "vous avez le droit")) << Texte(lignes);
    for (const auto& entree : fs::recursive_directory_iterator(plein)) {
        if (entree.is_regular_file()) {
            EXPECT_GT(entree.file_size(), 0u) << entree.path();
        }
    }
}

TEST_F(ClassementSur, LeftoversOfAStoppedRunAreRemovedAndNeverCounted)
{
    const fs::path reference = fs::path(corrigible) / "Toulouse 02";
    fs::create_directory(reference);
    PlanteReste(corrigible + "/.talvorin-Ab12Cd", true);
    PlanteReste((reference / ".talvorin-Zz99Yy").string(), true);
    // Perhaps another run's, still being written: left alone.
    PlanteReste((reference / ".talvorin-Jeune1").string(), false);
    AjouteMessage("1.eml", "Membre A <a@exemple.fr>", "Toulouse 02");

    const Lignes lignes = workflow::Collecte(courrier, corrigible).lignes;
    EXPECT_TRUE(Contient(lignes, "1 courriel(s) collecté(s).")) << Texte(lignes);
    EXPECT_FALSE(fs::exists(corrigible + "/.talvorin-Ab12Cd"));
    EXPECT_FALSE(fs::exists(reference / ".talvorin-Zz99Yy"));
    EXPECT_TRUE(fs::exists(reference / ".talvorin-Jeune1"));

    workflow::TableauDepouillement tableau;
    const Lignes depouillement = workflow::Depouille(tableau, reference.string()).lignes;
    EXPECT_EQ(tableau.nbLignes(), 2) << Texte(depouillement);
    EXPECT_FALSE(Contient(depouillement, ".talvorin-")) << Texte(depouillement);
}

}  // namespace
