// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "workflow/dossier_courrier.h"
#include "workflow/dossiers_trouves.h"
#include "workflow/messages_dossiers_trouves.h"

namespace {

namespace fs = std::filesystem;

// Without content it makes an empty file, which is enough for the .msf index files. The parent
// folders are created on the way, so a test can name a deep path at once.
void Ecrit(const test::DossierTemporaire& personnel, const std::string& relatif, const std::string& octets = {})
{
    fs::create_directories((personnel.chemin() / relatif).parent_path());
    test::EcritOctets(personnel / relatif, octets);
}

// An mbox of `nombre` messages, each with a body line that mbox escapes.
std::string Mbox(int nombre)
{
    std::string octets;
    // The escaped body line also contains the word From followed by a space. Mbox(2) must count as
    // 2 messages; a search for that word anywhere in the text would find 4.
    for (int message = 0; message < nombre; ++message)
        octets += "From alice@exemple.org Mon Jan  1 00:00:00 2024\nSubject: -|Toulouse 02|-\n\n>From the start\n\n";
    return octets;
}

// One file per message: unread ones in new, and read ones in cur with the suffix that marks them
// as seen. The expected count is the sum of the two numbers.
void Maildir(const test::DossierTemporaire& personnel, const std::string& dossier, int nouveaux, int lus)
{
    // The three subfolders are made even when no message goes into them, because together they are
    // what makes a folder a maildir.
    fs::create_directories(personnel.chemin() / dossier / "tmp");
    fs::create_directories(personnel.chemin() / dossier / "cur");
    fs::create_directories(personnel.chemin() / dossier / "new");
    for (int message = 0; message < nouveaux; ++message)
        Ecrit(personnel, dossier + "/new/" + std::to_string(message) + ".eml", "From: a@b.c\n\n");
    for (int message = 0; message < lus; ++message)
        Ecrit(personnel, dossier + "/cur/" + std::to_string(message) + ".eml:2,S", "From: a@b.c\n\n");
}

// The label is what the user reads in the list; the path is what the collection would be given.
struct Attendu {
    std::string libelle;
    std::string chemin;
};

}  // namespace

// One home folder with the stores of each mail program, as each lays them out.
TEST(DossiersTrouvesTest, listsEachProgramsFoldersAsItShowsThemWithTheirMessageCounts)
{
    test::DossierTemporaire personnel;
    // Lies outside the home folder, to hold a profile that is named by an absolute path.
    test::DossierTemporaire ailleurs;
    // One profile has an absolute path and the other a path relative to the .thunderbird folder,
    // as IsRelative tells. Stores of both are expected in the list.
    Ecrit(personnel, ".thunderbird/profiles.ini",
        "[Install4F96D1932A9F858E]\r\nDefault=x1.default-release\r\n\r\n[Profile1]\r\nName=autre\r\nIsRelative=0\r\n"
        "Path="
            + ailleurs.chemin().string()
            + "\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=x1.default-release\r\n");
    // Ties the imap.exemple.org folder to the account name Association, which the label must show.
    // The pop.exemple.org folder has no such preference and appears under its folder name.
    Ecrit(personnel, ".thunderbird/x1.default-release/prefs.js",
        "user_pref(\"mail.server.server2.directory-rel\", \"[ProfD]ImapMail/imap.exemple.org\");\n"
        "user_pref(\"mail.server.server2.name\", \"Association\");\n");
    const std::string locaux = ".thunderbird/x1.default-release/Mail/Local Folders/";
    // The subfolders of an mbox file live in a folder of the same name ending in .sbd. The label
    // must drop that ending and show the parent, then the child.
    Ecrit(personnel, locaux + "Réponses", Mbox(2));
    Ecrit(personnel, locaux + "Réponses.msf");
    Ecrit(personnel, locaux + "Réponses.sbd/Toulouse 02", Mbox(1));
    Ecrit(personnel, locaux + "Réponses.sbd/Toulouse 02.msf");
    Ecrit(personnel, locaux + "msgFilterRules.dat", "version=\"9\"\n");
    // An empty store is still a folder the user knows, so it is expected with 0 messages.
    Ecrit(personnel, ".thunderbird/x1.default-release/ImapMail/imap.exemple.org/INBOX", {});
    Ecrit(personnel, ".thunderbird/x1.default-release/ImapMail/imap.exemple.org/INBOX.msf");
    fs::create_directories(ailleurs.chemin() / "Mail/pop.exemple.org");
    test::EcritOctets(ailleurs / "Mail/pop.exemple.org/Inbox", Mbox(3));
    // The root maildir is itself the inbox, and its 1 unread and 1 read message give the 2
    // expected.
    Maildir(personnel, ".local/share/evolution/mail/local", 1, 1);
    // The dots in the name separate the levels: this single folder must show as Réponses, then
    // Toulouse 02. No maildir exists for Réponses alone, so it gets no row.
    Maildir(personnel, ".local/share/evolution/mail/local/.Réponses.Toulouse 02", 2, 0);
    Maildir(personnel, ".local/share/local-mail/inbox", 0, 1);
    // The children of inbox lie in a hidden folder beside it, which must not show up as a level in
    // the label.
    Maildir(personnel, ".local/share/local-mail/.inbox.directory/Toulouse", 1, 0);
    Ecrit(personnel, "Mail/reponses", Mbox(3));
    Ecrit(personnel, "Mail/archives/2024", Mbox(1));
    // Has no mbox separator line and is missing from the expected list, though it lies among real
    // stores.
    Ecrit(personnel, "Mail/notes.txt", "pas un courriel\n");

    const std::vector<Attendu> attendus = {
        {"Thunderbird › Association › INBOX (0 message)",
            personnel / ".thunderbird/x1.default-release/ImapMail/imap.exemple.org/INBOX"},
        {"Thunderbird › Dossiers locaux › Réponses (2 messages)", personnel / (locaux + "Réponses")},
        {"Thunderbird › Dossiers locaux › Réponses › Toulouse 02 (1 message)",
            personnel / (locaux + "Réponses.sbd/Toulouse 02")},
        {"Thunderbird › pop.exemple.org › Inbox (3 messages)", ailleurs / "Mail/pop.exemple.org/Inbox"},
        {"Evolution › Dossiers locaux › Boîte de réception (2 messages)",
            personnel / ".local/share/evolution/mail/local"},
        {"Evolution › Dossiers locaux › Réponses › Toulouse 02 (2 messages)",
            personnel / ".local/share/evolution/mail/local/.Réponses.Toulouse 02"},
        {"KMail › Dossiers locaux › inbox (1 message)", personnel / ".local/share/local-mail/inbox"},
        {"KMail › Dossiers locaux › inbox › Toulouse (1 message)",
            personnel / ".local/share/local-mail/.inbox.directory/Toulouse"},
        {"mutt › archives › 2024 (1 message)", personnel / "Mail/archives/2024"},
        {"mutt › reponses (3 messages)", personnel / "Mail/reponses"},
    };
    const auto trouves = workflow::DossiersTrouves(personnel.chemin().string());
    // Must stop the test on a mismatch, since the loop reads the results with the ranks of the
    // expected list. Comparing by rank makes the order part of what is checked.
    ASSERT_EQ(trouves.size(), attendus.size());
    for (std::size_t rang = 0; rang < attendus.size(); ++rang) {
        EXPECT_EQ(
            workflow::messages::DossierTrouve(trouves[rang].noms, trouves[rang].nbMessages), attendus[rang].libelle);
        EXPECT_EQ(trouves[rang].chemin, attendus[rang].chemin) << attendus[rang].libelle;
    }
}

TEST(DossiersTrouvesTest, findsNothingInAHomeWithoutMailOrWithoutHome)
{
    test::DossierTemporaire personnel;
    // The profile is declared but its folder does not exist, which must give an empty list and not
    // an error.
    Ecrit(personnel, ".thunderbird/profiles.ini", "[Profile0]\nPath=absent\n");
    EXPECT_TRUE(workflow::DossiersTrouves(personnel.chemin().string()).empty());
    EXPECT_TRUE(workflow::DossiersTrouves({}).empty());
}

// A link back up the tree, or out to the whole disk, is not followed.
TEST(DossiersTrouvesTest, linksToFoldersAreNotFollowed)
{
    test::DossierTemporaire personnel;
    Ecrit(personnel, "Mail/reponses", Mbox(1));
    // Mail now contains itself. If the link were followed, the same store would come back as
    // boucle/reponses, boucle/boucle/reponses and so on.
    fs::create_directory_symlink(personnel.chemin() / "Mail", personnel.chemin() / "Mail/boucle");
    fs::create_directory_symlink("/", personnel.chemin() / "Mail/racine");
    const auto trouves = workflow::DossiersTrouves(personnel.chemin().string());
    ASSERT_EQ(trouves.size(), 1U);
    EXPECT_EQ(trouves[0].chemin, personnel / "Mail/reponses");
}

// A Thunderbird folder picked from the list is one mbox file, which the
// collection reads as a mail folder of that one file.
TEST(DossiersTrouvesTest, aPickedMboxFileIsAMailFolderOfThatFile)
{
    test::DossierTemporaire personnel;
    Ecrit(personnel, "Toulouse 02", Mbox(2));
    const workflow::DossierCourrier courrier(personnel / "Toulouse 02");
    EXPECT_EQ(courrier.etat().genre, workflow::EtatSource::Genre::Lue);
    ASSERT_EQ(courrier.messages().size(), 2U);
    // Both messages come from one file and carry its name, so the name alone does not tell them
    // apart.
    for (const auto& message : courrier.messages())
        EXPECT_EQ(message.nom, "Toulouse 02");
    EXPECT_TRUE(courrier.lis(1).has_value());
}
