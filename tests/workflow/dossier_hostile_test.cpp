// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "support/dossier_temporaire.h"
#include "workflow/collecte.h"
#include "workflow/depouillement.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Builds a plain-text reply with two marked fields: the reference, then the answer 2. The line
// ending is a parameter so that the same reply can be written with bare line feeds. The texts are
// std::string, so a NUL inside one is kept when the caller builds it with the s suffix.
std::string Message(const std::string& expediteur, const std::string& reference, const std::string& fin = "\r\n")
{
    return "Subject: Re: Excursion" + fin + "From: " + expediteur + fin + fin + "Notre référence -|" + reference + "|-"
        + fin + "14-17 mai : -| 2 |-" + fin;
}

// The same seed gives the same bytes on each run, because the standard fixes the output of
// mt19937. A failure on random input can therefore be replayed.
std::string Binaire(std::size_t taille, unsigned graine)
{
    std::mt19937 hasard(graine);
    std::string octets(taille, '\0');
    for (char& octet : octets)
        octet = static_cast<char>(hasard());
    return octets;
}

// A mail folder and a working folder side by side in a fresh folder.
class DossierHostile : public testing::Test {
protected:
    // The members are initialised before this body runs, so both paths are complete when the
    // folders are made.
    DossierHostile()
    {
        fs::create_directory(courrier);
        fs::create_directory(corrigible);
    }

    void ecris(const std::string& nom, const std::string& octets) const
    {
        test::EcritOctets(courrier + "/" + nom, octets);
    }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both are built from this one.
    test::DossierTemporaire racine;
    const std::string courrier = racine / "courrier";
    const std::string corrigible = racine / "Corrigible";
};

// A mail folder made to hurt, beside a few good replies: the collection must
// file the good ones, stay inside the working folder, and leave something a
// tally can read.
TEST_F(DossierHostile, CollectionAndTallySurviveIt)
{

    // Three shapes of good reply: a display name with an address, bare line feeds, and an extra
    // field of 100,000 letters. The first must be filed as the name followed by the address in
    // brackets, the other two under the address alone.
    ecris("bon 1.eml", Message("\"Alice\" <alice@exemple.fr>", "Toulouse 02"));
    ecris("bon 2.eml", Message("bob@exemple.fr", "Toulouse 02", "\n"));
    ecris("bon 3.eml", Message("carole@exemple.fr", "Toulouse 02") + "-|" + std::string(100000, 'c') + "|-\r\n");

    // Taken as a folder name, this reference would lead from the working folder up to its parent,
    // where the set of names checked below would show anything new.
    ecris("ref parent", Message("x1@exemple.fr", ".."));
    // The s suffix keeps the bytes after the NUL. Without it the literal would end there, and this
    // would be the same case as the previous one.
    ecris("ref parent nul", Message("x2@exemple.fr", "..\0x"s));
    ecris("ref nul", Message("x3@exemple.fr", "a\0b"s));
    ecris("exp nul", Message("x4\0/../../evade@exemple.fr"s, "Toulouse 02"));
    ecris("exp parent", Message("../../evade", "Toulouse 02"));
    ecris("exp points", Message("..", "Toulouse 02"));
    // 4,000 bytes is far beyond the 255 that usual Linux file systems accept in one name. The
    // sender gets the same treatment in the next case.
    ecris("ref longue", Message("x5@exemple.fr", std::string(4000, 'r')));
    ecris("exp long", Message(std::string(4000, 'e'), "Toulouse 02"));
    ecris("ref controle", Message("x6@exemple.fr", "\x01\x1b[31m\x7f"));
    // These two bytes cannot occur in UTF-8. The odd name belongs to the mail file alone: its
    // sender is ordinary, and the reply must be filed like the others.
    ecris("nom \xff\xfe non utf8", Message("x7@exemple.fr", "Toulouse 02"));
    // The field comes first on a single line of about 60 million bytes, so the answer is still
    // expected in spite of what follows it.
    ecris("ligne de 60 Mo", "From: gros@exemple.fr\r\n\r\n-|Toulouse 02|- "s + std::string(60'000'000, 'x'));
    std::string champs = "From: champs@exemple.fr\n\n";
    // The fields touch each other with no line break: 10,000 times 15 bytes make one line of
    // 150,000 bytes. The width of the tally is checked against this message at the end.
    for (int i = 0; i < 10000; ++i)
        champs += "-|Toulouse 02|-";
    ecris("dix mille champs", champs);
    ecris("vide", "");
    for (unsigned graine = 1; graine <= 5; ++graine)
        ecris("binaire " + std::to_string(graine), Binaire(50000, graine));
    // Opening a fifo for reading normally waits until someone writes to it, so a collection that
    // opened it like a file would never return.
    ASSERT_EQ(::mkfifo((courrier + "/fifo").c_str(), 0600), 0);
    fs::create_directory(racine / "ailleurs");
    // The link's target starts empty and must still be empty afterwards.
    fs::create_directory_symlink(racine / "ailleurs", courrier + "/lien vers dossier");

    const auto lignes = workflow::Collecte(courrier, corrigible).lignes;
    ASSERT_FALSE(lignes.empty());

    // Nothing beside the working folder, nothing deeper than a reference folder.
    std::set<std::string> racineApres;
    for (const auto& entree : fs::directory_iterator(racine.chemin()))
        racineApres.insert(entree.path().filename().string());
    EXPECT_EQ(racineApres, (std::set<std::string>{"courrier", "Corrigible", "ailleurs"}));
    EXPECT_TRUE(fs::is_empty(racine / "ailleurs"));
    // Depth counts from 0 for what lies directly in the working folder. A reference folder is at 0
    // and an answer file in it at 1, so 2 would mean that a sender or a reference had created a
    // level of its own.
    for (auto it = fs::recursive_directory_iterator(corrigible); it != fs::recursive_directory_iterator(); ++it)
        EXPECT_LE(it.depth(), 1) << it->path();

    const std::string toulouse = corrigible + "/Toulouse 02";
    for (const char* fichier : {"Alice (alice@exemple.fr).txt", "bob@exemple.fr.txt", "carole@exemple.fr.txt",
             "x7@exemple.fr.txt", "gros@exemple.fr.txt", "champs@exemple.fr.txt"})
        EXPECT_TRUE(fs::is_regular_file(toulouse + "/" + fichier)) << fichier;

    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, toulouse);
    std::set<std::string> expediteurs;
    // The column comes first in cellule, so this reads the sender column, from row 1 because row 0
    // is for the headings.
    for (int ligne = 1; ligne < tableau.nbLignes(); ++ligne)
        expediteurs.insert(std::string(tableau.cellule(0, ligne)));
    for (const char* expediteur : {"Alice (alice@exemple.fr)", "bob@exemple.fr", "carole@exemple.fr", "x7@exemple.fr",
             "gros@exemple.fr", "champs@exemple.fr"})
        EXPECT_TRUE(expediteurs.count(expediteur)) << expediteur;
    // The message of 10,000 fields does not widen the table without limit: after the sender and
    // the number of fields come 128 field columns, 130 in all.
    EXPECT_EQ(tableau.nbColonnes(), 128 + 2);
}

}  // namespace

namespace {

// The type is copied as it is into the header, so a caller can add a boundary or a charset to it,
// or leave out one that the type requires.
std::string Mime(const std::string& expediteur, const std::string& type, const std::string& corps)
{
    return "From: " + expediteur + "\r\nMIME-Version: 1.0\r\nContent-Type: " + type + "\r\n\r\n" + corps;
}

// Nests the text part inside as many multiparts as asked. With a depth of 2, b0 opens, then b1,
// then comes the text, and the end reads b1 closed, then b0 closed.
std::string Imbrique(int profondeur)
{
    std::string debut, fin;
    for (int i = 0; i < profondeur; ++i) {
        const std::string limite = "b" + std::to_string(i);
        debut += "Content-Type: multipart/mixed; boundary=" + limite + "\r\n\r\n--" + limite + "\r\n";
        // The new closing line goes in front of the earlier ones, because the innermost part has
        // to close first.
        fin = "\r\n--" + limite + "--" + fin;
    }
    return "From: profond@exemple.fr\r\nMIME-Version: 1.0\r\n" + debut
        + "Content-Type: text/plain\r\n\r\n-|Toulouse 02|- -|profond|-" + fin;
}

// Puts the answer after all the one-byte parts: with 10,000 of them it is part 10,001, and a
// reader that gave up earlier would lose it.
std::string MilleParties(int nombre)
{
    std::string corps;
    for (int i = 0; i < nombre; ++i)
        corps += "--p\r\nContent-Type: application/octet-stream\r\n\r\nx\r\n";
    corps += "--p\r\nContent-Type: text/plain\r\n\r\n-|Toulouse 02|- -|parties|-\r\n--p--\r\n";
    return Mime("parties@exemple.fr", "multipart/mixed; boundary=p", corps);
}

// Malformed MIME beside good replies, and a mail store of 100,000 messages:
// every good answer is filed, every other message is accounted for, nothing
// leaves the working folder.
TEST_F(DossierHostile, MalformedMimeAndAHugeMailStore)
{
    const std::string champs = "-|Toulouse 02|- -|oui|-\r\n";
    ecris("01 sans limite", Mime("a1@exemple.fr", "multipart/mixed", "--x\r\n\r\n" + champs));
    // The header announces y while the body is cut with x, so no announced boundary is ever met.
    ecris("02 mauvaise limite", Mime("a2@exemple.fr", "multipart/mixed; boundary=y", "--x\r\n\r\n" + champs));
    // In base64 the equals sign is padding for the end of the data, yet two more characters follow
    // it here. The reply is still expected among the filed ones.
    ecris("03 base64 tronque",
        "From: a3@exemple.fr\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: "
        "base64\r\n\r\nLXxUb3Vsb3VzZSAwMnwt=LX");
    ecris("04 jeu inconnu", Mime("a4@exemple.fr", "text/plain; charset=x-inconnu-42", champs));
    // Three broken encoded words: one stops halfway through a two-byte UTF-8 letter, one has an
    // unknown charset and invalid base64, and one is never closed.
    ecris(
        "05 mots codes casses", Mime("=?utf-8?Q?Ren=C3?= =?x?B?@@?= =?utf-8?Q <a5@exemple.fr>", "text/plain", champs));
    ecris("06 dix mille parties", MilleParties(10000));
    ecris("07 mille niveaux", Imbrique(1000));
    ecris("08 nul dans from", Mime("a8\0../../evade@exemple.fr"s, "text/plain", champs));
    ecris("09 binaire", Binaire(100000, 9));
    std::string boite;
    // These 100,000 messages hold no marked field, so each has to be left aside. The one real
    // answer is added after them and is reached only by reading the store to its end.
    for (int i = 0; i < 100000; ++i)
        boite += "From x Tue Mar 10 18:42:07 2009\nFrom: m" + std::to_string(i) + "@exemple.fr\n\nRien.\n\n";
    boite += "From x Tue Mar 10 18:42:07 2009\nFrom: dernier@exemple.fr\n\n-|Toulouse 02|- -|fin|-\n";
    ecris("10 Inbox", boite);

    const auto lignes = workflow::Collecte(courrier, corrigible).lignes;
    ASSERT_FALSE(lignes.empty());
    // Files 01 to 09 count as one message each and the store as 100,001, which makes 100,010. Left
    // aside are the 100,000 messages without a field and the binary file; the nine others are
    // filed.
    EXPECT_EQ(lignes.back(), "Bilan : 100010 messages lus : 9 réponses classées maintenant ; 100001 laissés de côté.");
    const std::string toulouse = corrigible + "/Toulouse 02";
    for (const char* fichier : {"a1@exemple.fr.txt", "a3@exemple.fr.txt", "a4@exemple.fr.txt", "parties@exemple.fr.txt",
             "profond@exemple.fr.txt", "dernier@exemple.fr.txt"})
        EXPECT_TRUE(fs::is_regular_file(toulouse + "/" + fichier)) << fichier;
    std::set<std::string> racineApres;
    for (const auto& entree : fs::directory_iterator(racine.chemin()))
        racineApres.insert(entree.path().filename().string());
    EXPECT_EQ(racineApres, (std::set<std::string>{"courrier", "Corrigible"}));
    for (auto it = fs::recursive_directory_iterator(corrigible); it != fs::recursive_directory_iterator(); ++it)
        EXPECT_LE(it.depth(), 1) << it->path();
}

}  // namespace
