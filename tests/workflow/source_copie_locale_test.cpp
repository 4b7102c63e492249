// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "workflow/copie_locale.h"
#include "workflow/source_copie_locale.h"

namespace {

const workflow::CompteImap Compte{"imap.exemple.fr", 993, true, "jeanne", "R\xc3\xa9ponses", {}};

// UIDs whose names do not sort as numbers ("10" < "100" < "9"), a message of
// the state whose file is gone, and a file written but not yet recorded (a
// download cut between the two).
TEST(SourceCopieLocale, GivesTheRecordedMessagesInUidOrderKeyedByUid)
{
    test::DossierTemporaire donnees;
    workflow::CopieLocale copie(donnees.chemin().string(), Compte);
    ASSERT_TRUE(copie.prepare());
    for (const std::uint32_t uid : {9u, 10u, 100u, 101u})
        ASSERT_TRUE(copie.garde(uid, "Subject: " + std::to_string(uid) + "\r\n\r\n-|oui|-\r\n"));
    // UID 101 has a file but is left out of the state, while 42 is in the state without a file.
    ASSERT_TRUE(copie.enregistre({7, {9, 10, 42, 100}}));

    const workflow::SourceCopieLocale source(copie, Compte.dossier);
    EXPECT_EQ(source.etat().genre, workflow::EtatSource::Genre::Lue);
    std::vector<std::string> cles;
    std::vector<std::string> noms;
    for (const auto& message : source.messages()) {
        cles.push_back(message.cle);
        noms.push_back(message.nom);
    }
    EXPECT_EQ(cles, (std::vector<std::string>{"9", "10", "42", "100"}));
    EXPECT_EQ(noms, (std::vector<std::string>{"cur/9.eml", "cur/10.eml", "cur/42.eml", "cur/100.eml"}));
    // `lis` takes a position in `messages()`, not a UID: position 1 is UID 10. Position 2 is 42,
    // which keeps its place in the list but has no content to give.
    EXPECT_EQ(source.lis(1), "Subject: 10\r\n\r\n-|oui|-\r\n");
    EXPECT_EQ(source.lis(2), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(copie.dossier()) / noms[3]));
}

// A power loss between writing a message and syncing the disk can leave its
// file cut short; the state does not list it, so it is downloaded again, and
// the bytes downloaded are the ones kept.
TEST(SourceCopieLocale, AMessageDownloadedAgainReplacesAFileCutShort)
{
    test::DossierTemporaire donnees;
    workflow::CopieLocale copie(donnees.chemin().string(), Compte);
    ASSERT_TRUE(copie.prepare());
    const std::string chemin = copie.dossier() + "/" + workflow::CopieLocale::NomDuMessage(5);
    test::EcritOctets(chemin, "Subject: 5\r\n\r\n-|o");
    const std::string entier = "Subject: 5\r\n\r\n-|oui|-\r\n";
    EXPECT_TRUE(copie.garde(5, entier));
    EXPECT_EQ(test::LitOctets(chemin), entier);
    EXPECT_TRUE(copie.garde(5, entier));
    EXPECT_EQ(test::LitOctets(chemin), entier);
}

TEST(SourceCopieLocale, EmptyCopySaysTheFolderHasNoMessage)
{
    test::DossierTemporaire donnees;
    workflow::CopieLocale copie(donnees.chemin().string(), Compte);
    ASSERT_TRUE(copie.prepare());
    const workflow::SourceCopieLocale source(copie, Compte.dossier);
    EXPECT_EQ(source.etat().genre, workflow::EtatSource::Genre::SansMessage);
    // The explanation has to name the folder, which the source knows from its second argument.
    EXPECT_NE(source.etat().explication.find("R\xc3\xa9ponses"), std::string::npos);
    EXPECT_TRUE(source.messages().empty());
}

}  // namespace

namespace {

// Every name the program makes lives inside the folder's own place: server
// folders named like them keep copies of their own, whatever is set aside,
// and set-aside copies are bounded, the newest kept and each removal said.
TEST(CopieLocale, NamesTheProgramMakesAreNoServerFolderNames)
{
    test::DossierTemporaire donnees;
    const auto copie = [&](const std::string& dossier) {
        return workflow::CopieLocale(donnees.chemin().string(), {"imap.exemple.fr", 993, true, "jeanne", dossier});
    };
    const std::vector<std::string> voisins{
        "Sondage.etat", "Sondage.uidvalidity-7", "Sondage/etat", "Sondage/mises-de-cote", "Sondage/cur"};
    for (std::size_t i = 0; i < voisins.size(); ++i) {
        workflow::CopieLocale voisin = copie(voisins[i]);
        ASSERT_TRUE(voisin.prepare());
        ASSERT_TRUE(voisin.garde(1, voisins[i]));
        ASSERT_TRUE(voisin.enregistre({static_cast<std::uint32_t>(100 + i), {1}}));
    }
    workflow::CopieLocale sondage = copie("Sondage");
    std::vector<std::string> lignes;
    for (std::uint32_t validite = 1; validite <= 5; ++validite) {
        ASSERT_TRUE(sondage.prepare());
        ASSERT_TRUE(sondage.garde(1, "v" + std::to_string(validite)));
        ASSERT_TRUE(sondage.enregistre({validite, {1}}));
        std::filesystem::last_write_time(std::filesystem::path(sondage.place()) / "etat",
            std::filesystem::file_time_type::clock::now() + std::chrono::seconds(validite));
        ASSERT_TRUE(sondage.metDeCote(validite, validite + 1, lignes));
    }
    // Five set aside, three kept: those of 3, 4 and 5.
    EXPECT_EQ(lignes.size(), 2u);
    std::vector<std::string> gardees;
    for (const auto& entree : std::filesystem::directory_iterator(sondage.place() + "/mises-de-cote"))
        gardees.push_back(entree.path().filename().string());
    std::sort(gardees.begin(), gardees.end());
    EXPECT_EQ(gardees, (std::vector<std::string>{"uidvalidity-3", "uidvalidity-4", "uidvalidity-5"}));
    // The copy of 4 comes back when the server numbers the folder 4 again.
    ASSERT_TRUE(sondage.metDeCote(6, 4, lignes));
    EXPECT_EQ(sondage.etat().uidValidity, 4u);
    EXPECT_EQ(test::LitOctets(sondage.place() + "/" + workflow::CopieLocale::NomDuMessage(1)), "v4");

    for (std::size_t i = 0; i < voisins.size(); ++i) {
        const workflow::CopieLocale voisin = copie(voisins[i]);
        EXPECT_EQ(voisin.etat().uidValidity, 100 + i) << voisins[i];
        EXPECT_EQ(test::LitOctets(voisin.place() + "/" + workflow::CopieLocale::NomDuMessage(1)), voisins[i]);
    }
}

}  // namespace
