// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "parsing/extraction.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "workflow/collecte.h"
#include "workflow/dossier_courrier.h"
#include "workflow/messages.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using Lignes = std::vector<std::string>;

std::string LigneCompte(int compteur)
{
    return std::to_string(compteur) + " courriel(s) collecté(s).";
}

std::string LigneDossier(const std::string& dossier)
{
    return "Dossier créé: \"" + dossier + "\".";
}

// The lines of the filing itself, after the line naming the folders and up
// to the count line; the report follows them.
Lignes Classement(const Lignes& lignes)
{
    const auto compte = std::find_if(lignes.begin(), lignes.end(),
        [](const std::string& ligne) { return ligne.ends_with(" courriel(s) collecté(s)."); });
    return Lignes(std::min(lignes.begin() + 1, lignes.end()), compte == lignes.end() ? compte : compte + 1);
}

Lignes Rapport(const Lignes& lignes)
{
    return Lignes(std::min(lignes.begin() + 1 + static_cast<std::ptrdiff_t>(Classement(lignes).size()), lignes.end()),
        lignes.end());
}

std::string Reponse(const std::string& expediteur, const std::string& reference, const std::string& suite = "-| 2 |-")
{
    return "Subject: Re: Excursion\r\nFrom: " + expediteur + "\r\n\r\nNotre référencee -|" + reference
        + "|- (ne pas modifier)\r\n14-17 mai : " + suite + "\r\n";
}

// A mail folder and a working folder side by side in a fresh folder.
class Collecte : public testing::Test {
protected:
    Collecte()
    {
        fs::create_directory(courrier);
        fs::create_directory(corrigible);
    }

    void EcritMessage(const std::string& nom, const std::string& octets)
    {
        test::EcritOctets(courrier + "/" + nom, octets);
    }

    Lignes CollecterTout() { return workflow::Collecte(courrier, corrigible).lignes; }
    Lignes Collecter() { return Classement(CollecterTout()); }

    // Every entry below the fresh folder, relative to it.
    std::set<std::string> Entrees() const
    {
        std::set<std::string> entrees;
        for (const auto& entree : fs::recursive_directory_iterator(racine.chemin()))
            entrees.insert(fs::relative(entree.path(), racine.chemin()).string());
        return entrees;
    }

    // Everything the collection created: the entries outside the mail folder.
    std::set<std::string> Crees() const
    {
        std::set<std::string> crees;
        for (const auto& entree : Entrees())
            if (entree != "courrier" && !entree.starts_with("courrier/") && entree != "Corrigible")
                crees.insert(entree);
        return crees;
    }

    test::DossierTemporaire racine;
    const std::string courrier = racine / "courrier";
    const std::string corrigible = racine / "Corrigible";
};

TEST_F(Collecte, ThreeAnswersFillOneReferenceFolder)
{
    const auto lignes
        = Classement(workflow::Collecte(test::Fixture("workflow/collecte/toulouse-02"), corrigible).lignes);
    EXPECT_EQ(lignes, (Lignes{LigneDossier(corrigible + "/Toulouse 02"), LigneCompte(3)}));
    EXPECT_EQ(Crees(),
        (std::set<std::string>{
            "Corrigible/Toulouse 02",
            "Corrigible/Toulouse 02/Chloé (chloe@example.com).txt",
            "Corrigible/Toulouse 02/Alice Martin (alice@example.org).txt",
            "Corrigible/Toulouse 02/bob@example.net.txt",
        }));
    const auto bob = parsing::ExtraisReponse(test::LitOctets(corrigible + "/Toulouse 02/bob@example.net.txt"));
    EXPECT_EQ(bob.nombreDeChamps(), 2);
    EXPECT_EQ(bob.champ(1), "Toulouse 02");
}

TEST_F(Collecte, SecondCollectionRewritesNothing)
{
    const std::string dossier = test::Fixture("workflow/collecte/toulouse-02");
    workflow::Collecte(dossier, corrigible);
    const std::string alice = corrigible + "/Toulouse 02/Alice Martin (alice@example.org).txt";
    test::EcritOctets(alice, "From: Alice corrigée\r\n-|Toulouse 02|- -|3|-");
    const std::string bob = corrigible + "/Toulouse 02/bob@example.net.txt";
    const std::string contenuBob = test::LitOctets(bob);
    const auto dateBob = fs::last_write_time(bob);

    const auto lignes = workflow::Collecte(dossier, corrigible).lignes;
    // Nothing new was filed: the count says so.
    EXPECT_EQ(Classement(lignes), (Lignes{LigneCompte(0)}));
    // A file whose header lines were rewritten holds another reply, as far
    // as the collection can tell.
    EXPECT_EQ(lignes.back(),
        "Bilan : 3 messages lus : 2 déjà dans le dossier « Corrigible » et 1 autre réponse"
        " d'un expéditeur déjà classé, non prise.");
    EXPECT_EQ(test::LitOctets(alice), "From: Alice corrigée\r\n-|Toulouse 02|- -|3|-");
    EXPECT_EQ(test::LitOctets(bob), contenuBob);
    EXPECT_EQ(fs::last_write_time(bob), dateBob);
}

struct CasReference {
    const char* nom;
    std::string reference;
    std::string fichier;  // relative to the working folder; empty: skipped
};

class References : public Collecte, public testing::WithParamInterface<CasReference> {};

TEST_P(References, NameOneFolderOfTheWorkingFolder)
{
    EcritMessage("m.eml", Reponse("a@example.org", GetParam().reference));
    const auto lignes = Collecter();
    if (GetParam().fichier.empty()) {
        EXPECT_EQ(lignes, (Lignes{LigneCompte(0)}));
        EXPECT_EQ(Crees(), std::set<std::string>{});
        return;
    }
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes.back(), LigneCompte(1));
    EXPECT_TRUE(fs::is_regular_file(corrigible + "/" + GetParam().fichier));
    for (const auto& cree : Crees())
        EXPECT_TRUE(cree.starts_with("Corrigible/")) << cree;
}

INSTANTIATE_TEST_SUITE_P(Workflow, References,
    testing::Values(CasReference{"Cleaned", "Sortie 2/3?", "Sortie 23/a@example.org.txt"},
        CasReference{"Trimmed", "  Toulouse 02 \t", "Toulouse 02/a@example.org.txt"},
        CasReference{"AngleBrackets", "<Chorale>", "(Chorale)/a@example.org.txt"},
        CasReference{"Empty", "", "a@example.org.txt"}, CasReference{"Dot", ".", "a@example.org.txt"},
        CasReference{"ThreeDots", "...", ".../a@example.org.txt"},
        CasReference{"DotsAndSlash", "../x", "..x/a@example.org.txt"}, CasReference{"Parent", "..", ""},
        CasReference{"ParentOnceCleaned", "..\\", ""}, CasReference{"ParentBeforeNul", "..\0x"s, ""},
        CasReference{"Nul", "Toulouse\0 02"s, ""}, CasReference{"TemporaryName", ".talvorin-Ab12Cd", ""}),
    test::NomDuCas<CasReference>);

TEST_F(Collecte, EmptyReferenceFilesInTheWorkingFolderWithoutFolderLine)
{
    EcritMessage("m.eml", Reponse("a@example.org", " "));
    EXPECT_EQ(Collecter(), (Lignes{LigneCompte(1)}));
    EXPECT_EQ(Crees(), (std::set<std::string>{"Corrigible/a@example.org.txt"}));
}

TEST_F(Collecte, SendersGiveTheFileNames)
{
    EcritMessage("1.eml", Reponse("", "R"));
    EcritMessage("2.eml", Reponse("..", "R"));
    EcritMessage("3.eml", Reponse("a/b\\c", "R"));
    // The mail reader stops a header at a NUL byte.
    EcritMessage("4.eml", Reponse("x\0y"s, "R"));
    EXPECT_EQ(Collecter(), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(4)}));
    EXPECT_EQ(Crees(),
        (std::set<std::string>{
            "Corrigible/R", "Corrigible/R/.txt", "Corrigible/R/...txt", "Corrigible/R/abc.txt", "Corrigible/R/x.txt"}));
}

// The count is of the answers filed: the second reply is said, not counted.
TEST_F(Collecte, SameSenderTwiceGivesOneFileCountedOnce)
{
    EcritMessage("b.eml", Reponse("a@example.org", "R", "-| second |-"));
    EcritMessage("A.eml", Reponse("a@example.org", "R", "-| premier |-"));
    EXPECT_EQ(Collecter(), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(1)}));
    const auto reponse = parsing::ExtraisReponse(test::LitOctets(corrigible + "/R/a@example.org.txt"));
    EXPECT_EQ(reponse.champ(2), "premier");
}

TEST_F(Collecte, MessagesWithoutAnswerAreSkipped)
{
    EcritMessage("sans-champ.eml", "From: a@example.org\r\n\r\nJe ne viendrai pas.");
    EcritMessage("sans-expediteur.eml", "Subject: x\r\n\r\n-|R|-");
    EcritMessage("vide.eml", "");
    EXPECT_EQ(Collecter(), (Lignes{LigneCompte(0)}));
    EXPECT_EQ(Crees(), std::set<std::string>{});
}

// The folders named first, then why nothing was collected, then the count.
TEST_F(Collecte, MissingOrEmptyMailFolderSaysWhatToDo)
{
    fs::create_directory(courrier + "/Inbox");
    const std::string absent = racine / "absent";
    const struct {
        const char* nom;
        std::string courrier;
        std::string corrigible;
        std::string debut;
        std::string raison;
    } cas[] = {
        {"empty mail folder", courrier, corrigible,
            "Collecte du dossier « " + courrier + " » dans « " + corrigible + " » :",
            "Le dossier de courrier « " + courrier
                + " » ne contient aucun fichier de message (ses sous-dossiers ne sont pas parcourus) :"
                  " choisissez le dossier qui contient les messages eux-mêmes."},
        {"missing mail folder", absent, corrigible,
            "Collecte du dossier « " + absent + " » dans « " + corrigible + " » :",
            "Le dossier de courrier « " + absent
                + " » n'existe pas : choisissez sur la page 3 le dossier où votre messagerie range les réponses."},
        {"no mail folder", "", corrigible, "Collecte du courrier dans « " + corrigible + " » :",
            "Aucun dossier de courrier n'est choisi :"
            " choisissez sur la page 3 le dossier où votre messagerie range les réponses."},
        {"no working folder", courrier, "", "Collecte du dossier « " + courrier + " » :",
            "Aucun dossier « Corrigible » n'est choisi :"
            " choisissez-le sur la page 1, puis collectez à nouveau."},
    };
    for (const auto& [nom, dossierCourrier, dossierCorrigible, debut, raison] : cas)
        EXPECT_EQ(
            workflow::Collecte(dossierCourrier, dossierCorrigible).lignes, (Lignes{debut, raison, LigneCompte(0)}))
            << nom;
    EXPECT_EQ(Crees(), std::set<std::string>{});
}

TEST_F(Collecte, MissingWorkingFolderCreatesNothing)
{
    EcritMessage("m.eml", Reponse("a@example.org", "Toulouse 02"));
    EXPECT_EQ(Classement(workflow::Collecte(courrier, racine / "absent").lignes),
        (Lignes{workflow::messages::DossierCorrigibleAbsent(racine / "absent"), LigneCompte(0)}));
    EXPECT_EQ(Crees(), std::set<std::string>{});
}

TEST_F(Collecte, EmptyWorkingFolderTextWritesNothingInTheCurrentFolder)
{
    EcritMessage("m.eml", Reponse("a@example.org", "Toulouse 02"));
    EcritMessage("n.eml", Reponse("b@example.org", ""));
    const fs::path ancien = fs::current_path();
    fs::current_path(corrigible);
    const auto lignes = Classement(workflow::Collecte(courrier, "").lignes);
    fs::current_path(ancien);
    EXPECT_EQ(lignes, (Lignes{workflow::messages::DossierCorrigibleVide(), LigneCompte(0)}));
    EXPECT_EQ(Crees(), std::set<std::string>{});
}

TEST_F(Collecte, ReferenceFolderThatCannotBeCreated)
{
    test::EcritOctets(corrigible + "/Toulouse 02", "un fichier");
    EcritMessage("1.eml", Reponse("a@example.org", "Toulouse 02"));
    EcritMessage("2.eml", Reponse("a@example.org", "Autre"));
    EXPECT_EQ(Collecter(), (Lignes{LigneDossier(corrigible + "/Autre"), LigneCompte(1)}));
    EXPECT_EQ(test::LitOctets(corrigible + "/Toulouse 02"), "un fichier");
}

TEST_F(Collecte, SubFolderIsNeitherListedNorSearched)
{
    fs::create_directory(courrier + "/sous.eml");
    EcritMessage("sous.eml/m.eml", Reponse("a@example.org", "R"));
    EXPECT_EQ(Collecter(), (Lignes{workflow::messages::DossierCourrierSansFichier(courrier), LigneCompte(0)}));
}

TEST_F(Collecte, ProgressionIsToldAndCanStop)
{
    EcritMessage("1.eml", Reponse("a@example.org", "R"));
    EcritMessage("2.eml", "pas une réponse");
    EcritMessage("3.eml", Reponse("c@example.org", "R"));
    std::vector<std::pair<std::size_t, std::size_t>> appels;
    const auto lignes = workflow::Collecte(courrier, corrigible, [&](std::size_t faits, std::size_t total) {
        appels.emplace_back(faits, total);
        return faits < 2;
    }).lignes;
    EXPECT_EQ(lignes.back(), "Collecte interrompue après 2 messages sur 3.");
    EXPECT_EQ(appels, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(Classement(lignes), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(1)}));
    EXPECT_EQ(Crees(), (std::set<std::string>{"Corrigible/R", "Corrigible/R/a@example.org.txt"}));
}

TEST_F(Collecte, BadInputNeitherStopsNorHidesGoodMessages)
{
    EcritMessage("01 bon.eml", Reponse("un@example.org", "R"));
    std::string binaire;
    for (int i = 0; i < 100000; ++i)
        binaire.push_back(static_cast<char>((i * 7919 + i / 256) % 256));
    EcritMessage("02 binaire", binaire);
    EcritMessage("03 gros", "From: gros@example.org -|R|- "s + std::string(60'000'000, 'x'));
    std::string champs = "From: champs@example.org\n\n";
    for (int i = 0; i < 10000; ++i)
        champs += "-|R|-\n";
    EcritMessage("04 champs", champs);
    // Latin-1 bytes that nothing declares: read as the Windows code page.
    EcritMessage("05 latin1 \xE9t\xE9.eml", Reponse("Andr\xE9 <andre@example.org>", "R\xE9sum\xE9"));
    EcritMessage("06 vide", "");
    ASSERT_EQ(::mkfifo((courrier + "/07 fifo").c_str(), 0600), 0);
    fs::create_symlink(courrier + "/01 bon.eml", courrier + "/08 lien");
    fs::create_symlink(courrier + "/absent", courrier + "/09 lien mort");
    fs::create_directory(courrier + "/10 dossier");
    EcritMessage("11 bon.eml", Reponse("deux@example.org", "R"));

    // The link reads the first message again: its file is in place, not
    // filed again.
    EXPECT_EQ(
        Collecter(), (Lignes{LigneDossier(corrigible + "/R"), LigneDossier(corrigible + "/Résumé"), LigneCompte(4)}));
    EXPECT_EQ(Crees(),
        (std::set<std::string>{"Corrigible/R", "Corrigible/R/un@example.org.txt", "Corrigible/R/deux@example.org.txt",
            "Corrigible/R/champs@example.org.txt", "Corrigible/Résumé",
            "Corrigible/Résumé/André (andre@example.org).txt"}));
}

TEST(CollecteExemple, TheSampleMailFolder)
{
    test::DossierTemporaire corrigible;
    const std::string exemple = test::Fixture("../examples/courrier-toulouse-02");
    const auto lignes = workflow::Collecte(exemple, corrigible.chemin().string()).lignes;
    const std::string alice = "Alice Martin (alice.martin@example.org)";
    EXPECT_EQ(lignes,
        (Lignes{"Collecte du dossier « " + exemple + " » dans « " + corrigible.chemin().string() + " » :",
            LigneDossier(corrigible / "Toulouse 02"), LigneCompte(3),
            "« 04 Denis Leroy.eml » : aucun champ de questionnaire (-| … |-), message laissé de côté.",
            "« 05 Alice Martin bis.eml » : réponse de " + alice + " déjà classée (fichier « " + alice
                + ".txt ») ; pour prendre celle-ci à la place, supprimez ce fichier et collectez à nouveau.",
            "Bilan : 5 messages lus : 3 réponses classées maintenant et 1 autre réponse"
            " d'un expéditeur déjà classé, non prise ; 1 laissé de côté."}));
    // Collected again, only the second reply of Alice is told: the others
    // are in place, from these very messages.
    const auto encore = workflow::Collecte(exemple, corrigible.chemin().string()).lignes;
    EXPECT_EQ(Lignes(encore.begin() + 1, encore.end()),
        (Lignes{LigneCompte(0), lignes[3], lignes[4],
            "Bilan : 5 messages lus : 3 déjà dans le dossier « Corrigible » et 1 autre"
            " réponse d'un expéditeur déjà classé, non prise ; 1 laissé de côté."}));
    std::set<std::string> fichiers;
    for (const auto& entree : fs::directory_iterator(corrigible / "Toulouse 02"))
        fichiers.insert(entree.path().filename().string());
    EXPECT_EQ(fichiers,
        (std::set<std::string>{"Alice Martin (alice.martin@example.org).txt", "bernard.roux@example.net.txt",
            "Chloé Dubois (chloe.dubois@example.com).txt"}));
    // The webmail reply's HTML part stays out of its answer.
    const auto chloe = parsing::ExtraisReponse(
        test::LitOctets(corrigible / "Toulouse 02/Chloé Dubois (chloe.dubois@example.com).txt"));
    EXPECT_EQ(chloe.nombreDeChamps(), 5);
    EXPECT_EQ(chloe.champ(5), "Juin ou septembre, pas en mai.");
}

}  // namespace

namespace {

// Every message that gave no new answer is named with its reason, in
// listing order, messages of an mbox by their position and Message-ID.
TEST_F(Collecte, ReportAccountsForEveryMessage)
{
    EcritMessage("01 bon.eml", Reponse("alice@example.org", "R"));
    EcritMessage("02 correction.eml", Reponse("alice@example.org", "R", "-| 3 |-"));
    EcritMessage("03 sans champ.eml", "From: b@example.org\r\n\r\nJe ne viendrai pas.");
    EcritMessage("04 sans expediteur.eml", "Subject: x\r\n\r\n-|R|-");
    EcritMessage("05 notes.odt", std::string("PK\x03\x04\0\0", 6));
    EcritMessage("06 parent.eml", Reponse("c@example.org", ".."));
    EcritMessage("07 Inbox",
        "From alice@example.org Tue Mar 10 18:42:07 2009\n" + Reponse("d@example.org", "R")
            + "\nFrom x Tue Mar 10 18:42:08 2009\nMessage-ID: <m2@example.org>\n"
              "From: e@example.org\n\nRien.\n");
    EcritMessage("07 Inbox.msf", "// <!-- <mdb:mork:z v=\"1.4\"/> -->");
    const auto lignes = CollecterTout();
    EXPECT_EQ(Classement(lignes), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(2)}));
    EXPECT_EQ(Rapport(lignes),
        (Lignes{"« 02 correction.eml » : réponse de alice@example.org déjà classée (fichier « alice@example.org.txt »)"
                " ; pour prendre celle-ci à la place, supprimez ce fichier et collectez à nouveau.",
            "« 03 sans champ.eml » : aucun champ de questionnaire (-| … |-), message laissé de côté.",
            "« 04 sans expediteur.eml » : aucune ligne d'expéditeur (From:), message laissé de côté.",
            "« 05 notes.odt » : ce n'est pas un courriel, fichier laissé de côté.",
            "« 06 parent.eml » : référence ou expéditeur refusé comme nom de fichier (« .. ») ;"
            " corrigez le message ou classez la réponse à la main.",
            "« 07 Inbox, message n° 2 <m2@example.org> » : aucun champ de questionnaire (-| … |-), message laissé de "
            "côté.",
            "Bilan : 8 messages lus : 2 réponses classées maintenant et 1 autre réponse"
            " d'un expéditeur déjà classé, non prise ; 5 laissés de côté."}));
    EXPECT_EQ(Crees(),
        (std::set<std::string>{
            "Corrigible/R", "Corrigible/R/alice@example.org.txt", "Corrigible/R/d@example.org.txt"}));
}

// A message crafted to multiply its text, or to cost minutes in decoding
// its header, is told apart and files nothing; the others are filed.
TEST_F(Collecte, MessagesBeyondTheLimitsAreReportedAndFileNothing)
{
    std::string citations;
    for (int i = 0; i < 20; ++i)
        citations += "<blockquote>";
    EcritMessage("01 citations.eml",
        "From: a@example.org\r\nMIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n-|R|-" + citations + "<pre>"
            + std::string(300'000, '\n'));
    std::string expediteur;
    for (int i = 0; i < 40'000; ++i)
        expediteur += "=?a?Q?b";
    EcritMessage("02 expediteur.eml", "From: " + expediteur + "\r\n\r\n-|R|-\r\n");
    EcritMessage("03 bon.eml", Reponse("c@example.org", "R"));
    const auto lignes = CollecterTout();
    EXPECT_EQ(Classement(lignes), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(1)}));
    EXPECT_EQ(Rapport(lignes),
        (Lignes{"« 01 citations.eml » : message démesuré (un texte de réponse de plus de 8 Mo), laissé de côté :"
                " aucune vraie réponse n'est si longue ; ouvrez-le dans votre messagerie et, s'il en contient une,"
                " classez-la à la main.",
            "« 02 expediteur.eml » : message démesuré (une ligne d'en-tête de plus de 32 Ko), laissé de côté :"
            " aucune vraie réponse n'est si longue ; ouvrez-le dans votre messagerie et, s'il en contient une,"
            " classez-la à la main.",
            "Bilan : 3 messages lus : 1 réponse classée maintenant ; 2 laissés de côté."}));
    EXPECT_EQ(Crees(), (std::set<std::string>{"Corrigible/R", "Corrigible/R/c@example.org.txt"}));
}

TEST_F(Collecte, ReasonsPastFiftyLinesAreCounted)
{
    for (int i = 0; i < 53; ++i)
        EcritMessage("m" + std::to_string(100 + i), "From: a@example.org\r\n\r\nRien.");
    const auto rapport = Rapport(CollecterTout());
    ASSERT_EQ(rapport.size(), 52u);
    EXPECT_EQ(rapport[50], "… et 3 autres sans champ.");
}

TEST_F(Collecte, MboxMessagesAreCollectedOneByOne)
{
    // ">From " lines are the store's escapes of body lines beginning with "From ".
    EcritMessage("Toulouse",
        "From - Tue Mar 10 18:42:07 2009\r\n" + Reponse("a@example.org", "R")
            + ">From the start -|x|-\r\n\r\nFrom - Wed Mar 11 09:00:00 2009\r\n" + Reponse("b@example.org", "R"));
    EXPECT_EQ(Collecter(), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(2)}));
    const auto a = parsing::ExtraisReponse(test::LitOctets(corrigible + "/R/a@example.org.txt"));
    EXPECT_EQ(a.nombreDeChamps(), 3);
    EXPECT_EQ(a.champ(3), "x");
    EXPECT_NE(test::LitOctets(corrigible + "/R/a@example.org.txt").find("\r\nFrom the start"), std::string::npos);
    EXPECT_EQ(parsing::ExtraisReponse(test::LitOctets(corrigible + "/R/b@example.org.txt")).nombreDeChamps(), 2);
}

TEST_F(Collecte, MaildirIsReadFromCurAndNew)
{
    for (const char* sous : {"cur", "new", "tmp"})
        fs::create_directory(courrier + "/" + sous);
    EcritMessage("cur/1700000000.1.h:2,S", Reponse("a@example.org", "R"));
    EcritMessage("new/1700000001.2.h", Reponse("b@example.org", "R"));
    EcritMessage("tmp/1700000002.3.h", Reponse("c@example.org", "R"));
    EXPECT_EQ(Collecter(), (Lignes{LigneDossier(corrigible + "/R"), LigneCompte(2)}));
    EXPECT_EQ(Crees(),
        (std::set<std::string>{"Corrigible/R", "Corrigible/R/a@example.org.txt", "Corrigible/R/b@example.org.txt"}));
}

// Answers filed under the sender line read literally, as earlier versions
// named them, are never filed a second time.
TEST_F(Collecte, AnswersFiledByEarlierVersionsCountAsFiled)
{
    EcritMessage("m.eml", "From: =?utf-8?Q?Zo=C3=A9_Fontaine?= <z@example.org>\r\n\r\n-|R|- -|2|-\r\n");
    fs::create_directory(corrigible + "/R");
    test::EcritOctets(corrigible + "/R/'Zoé_Fontaine' (z@example.org).txt", "corrigé à la main");
    const auto lignes = CollecterTout();
    EXPECT_EQ(Classement(lignes), (Lignes{LigneCompte(0)}));
    EXPECT_EQ(lignes.back(), "Bilan : 1 message lu : 1 autre réponse d'un expéditeur déjà classé, non prise.");
    EXPECT_EQ(Crees(), (std::set<std::string>{"Corrigible/R", "Corrigible/R/'Zoé_Fontaine' (z@example.org).txt"}));
    EXPECT_EQ(test::LitOctets(corrigible + "/R/'Zoé_Fontaine' (z@example.org).txt"), "corrigé à la main");
}

}  // namespace

namespace {

std::string Mbox(const std::vector<std::string>& messages)
{
    std::string mbox;
    for (const auto& message : messages)
        mbox += "From - Tue Mar 10 18:42:07 2009\n" + message + "\n";
    return mbox;
}

TEST_F(Collecte, CountsAccountForEveryMessage)
{
    EcritMessage("1.eml", Reponse("a@example.org", "R"));
    EcritMessage("2.eml", Reponse("a@example.org", "R", "-| 3 |-"));
    EcritMessage("3.eml", "From: b@example.org\r\n\r\nRien.");
    EcritMessage("4.eml", std::string("PK\x03\x04\0\0", 6));
    test::EcritOctets(corrigible + "/S", "un fichier à la place du dossier");
    EcritMessage("5.eml", Reponse("c@example.org", "S"));
    const auto comptes = workflow::Collecte(courrier, corrigible).comptes;
    EXPECT_FALSE(comptes.impossible);
    EXPECT_EQ(comptes.lus, 5u);
    EXPECT_EQ(comptes.classeesMaintenant, 1u);
    EXPECT_EQ(comptes.dejaClassees(), 1u);
    EXPECT_EQ(comptes.sansReponse(), 3u);
    EXPECT_EQ(comptes.deRaison(workflow::messages::Raison::SansChamp), 1u);
    EXPECT_EQ(comptes.deRaison(workflow::messages::Raison::PasUnCourriel), 1u);
    EXPECT_EQ(comptes.echecs(), 1u);
}

// Where the tally goes next: the folders holding the answers collected, new
// or filed before, and no folder that could not take its answer.
TEST_F(Collecte, NamesTheReferenceFoldersThatHoldTheAnswers)
{
    EcritMessage("1.eml", Reponse("a@example.org", "R"));
    EcritMessage("2.eml", Reponse("b@example.org", "T"));
    EcritMessage("3.eml", "From: b@example.org\r\n\r\nRien.");
    test::EcritOctets(corrigible + "/S", "un fichier à la place du dossier");
    EcritMessage("4.eml", Reponse("c@example.org", "S"));
    workflow::Collecte(courrier, corrigible);
    EcritMessage("5.eml", Reponse("d@example.org", "R"));
    EXPECT_EQ(workflow::Collecte(courrier, corrigible).dossiersReponses,
        (std::set<std::string>{corrigible + "/R", corrigible + "/T"}));
}

TEST_F(Collecte, NothingCanBeDoneWithoutAUsableWorkingFolder)
{
    EcritMessage("m.eml", Reponse("a@example.org", "R"));
    ::chmod(corrigible.c_str(), 0555);
    const auto resultat = workflow::Collecte(courrier, corrigible);
    ::chmod(corrigible.c_str(), 0755);
    EXPECT_TRUE(resultat.comptes.impossible);
    EXPECT_EQ(resultat.comptes.lus, 0u);
    EXPECT_EQ(resultat.raison, resultat.lignes[1]);
    EXPECT_EQ(resultat.raison,
        "Le dossier « Corrigible » « " + corrigible
            + " » ne peut pas être modifié : vérifiez que vous avez le droit d'y écrire, puis collectez à nouveau.");
    EXPECT_TRUE(workflow::Collecte(courrier, racine / "absent").comptes.impossible);
    EXPECT_EQ(Crees(), std::set<std::string>{});
}

// A mail program compacting its folder shrinks or rewrites the mbox between
// the moment it is split and the moment its messages are read: the messages
// still whole are filed, the others are unreadable and give no answer file,
// so that the next collection files them whole.
TEST_F(Collecte, MboxChangedAfterItWasSplit)
{
    const std::string a = Reponse("a@example.org", "R", "-| Peut-on prévoir un repas ? |-");
    const std::string b = Reponse("b@example.org", "R");
    const std::string c = Reponse("c@example.org", "R");
    const std::string mbox = Mbox({a, b, c});
    const std::string chemin = courrier + "/Inbox";
    const std::vector<std::pair<std::string, std::function<void()>>> cas{
        {"cut inside the second message", [&] { fs::resize_file(chemin, mbox.find("From: b@example.org") + 30); }},
        {"first message removed",
            [&] {
                test::EcritOctets(chemin, Mbox({b, c}));
            }},
        {"emptied", [&] { fs::resize_file(chemin, 0); }},
    };
    for (const auto& [nom, change] : cas) {
        SCOPED_TRACE(nom);
        fs::remove_all(corrigible);
        fs::create_directory(corrigible);
        test::EcritOctets(chemin, mbox);
        const workflow::DossierCourrier source(courrier);
        ASSERT_EQ(source.messages().size(), 3u);
        change();
        const auto avant = workflow::Collecte(source, corrigible).comptes;
        EXPECT_EQ(avant.lus, 3u);
        EXPECT_EQ(avant.classeesMaintenant + avant.echecs(), 3u);
        EXPECT_GE(avant.echecs(), 2u);
        test::EcritOctets(chemin, mbox);
        const auto apres = workflow::Collecte(courrier, corrigible).comptes;
        EXPECT_EQ(apres.echecs(), 0u);
        EXPECT_EQ(apres.collectes(), 3u);
        EXPECT_EQ(parsing::ExtraisReponse(test::LitOctets(corrigible + "/R/a@example.org.txt")).champ(2),
            "Peut-on prévoir un repas ?");
    }
}

TEST_F(Collecte, MboxIsKnownByItsFirstLineOnly)
{
    // "From " further down a file of its own is no separator to look for.
    EcritMessage("m.eml", Reponse("a@example.org", "R") + "\nFrom - Tue Mar 10 18:42:07 2009\n" + Reponse("b@x", "R"));
    EcritMessage("Inbox", Mbox({Reponse("c@example.org", "R"), Reponse("d@example.org", "R")}));
    const workflow::DossierCourrier source(courrier);
    std::vector<std::pair<std::string, std::size_t>> messages;
    for (const auto& message : source.messages())
        messages.emplace_back(message.nom, message.rang);
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, std::size_t>>{{"Inbox", 1}, {"Inbox", 2}, {"m.eml", 0}}));
    EXPECT_EQ(source.messages()[1].cle, "Inbox#2");
}

TEST_F(Collecte, EntriesNotReadAreNamed)
{
    EcritMessage("m.eml", Reponse("a@example.org", "R"));
    fs::create_directory(courrier + "/Archives");
    fs::create_symlink(courrier + "/absent", courrier + "/lien mort");
    fs::create_symlink(courrier + "/boucle", courrier + "/boucle");
    ASSERT_EQ(::mkfifo((courrier + "/tube").c_str(), 0600), 0);
    const auto lignes = CollecterTout();
    EXPECT_EQ(Rapport(lignes),
        (Lignes{"« Archives » : sous-dossier, non parcouru ; choisissez-le lui-même pour collecter ses messages.",
            "« boucle » : lien symbolique qui mène à lui-même (boucle de liens), laissé de côté.",
            "« lien mort » : lien symbolique vers un fichier qui n'existe plus, laissé de côté.",
            "« tube » : tube nommé (FIFO), ce n'est pas un fichier de message, laissé de côté.",
            "Bilan : 1 message lu : 1 réponse classée maintenant ; 4 autres entrées"
            " du dossier non lues."}));
}

TEST_F(Collecte, MaildirNamesItsOtherFoldersOnce)
{
    for (const char* sous : {"cur", "new", "tmp", ".Envoyés"})
        fs::create_directory(courrier + "/" + sous);
    EcritMessage("cur/1.h", Reponse("a@example.org", "R"));
    EcritMessage("tmp/2.h", Reponse("b@example.org", "R"));
    const auto rapport = Rapport(CollecterTout());
    ASSERT_EQ(rapport.size(), 3u);
    EXPECT_TRUE(rapport[0].starts_with("« .Envoyés » : sous-dossier, non parcouru")) << rapport[0];
    EXPECT_TRUE(rapport[1].starts_with("« tmp » : sous-dossier, non parcouru")) << rapport[1];
}

// A reply of a@example.org to the reference R, dated.
std::string Datee(const std::string& date, const std::string& suite = "-| 2 |-")
{
    return "Date: " + date + "\r\n" + Reponse("a@example.org", "R", suite);
}

const std::string Lundi = "Mon, 4 Mar 2024 10:00:00 +0100";
const std::string Mardi = "Tue, 5 Mar 2024 09:30:00 +0100";

struct CasDejaClasse {
    const char* nom;
    // Collected first; then the answer file is rewritten when `corrige` is
    // set, and `seconde` is collected.
    Lignes premiere;
    std::function<void(std::string&)> corrige;
    Lignes seconde;
    std::size_t classeesMaintenant, classeesAvant, autresReponses;
};

class DejaClasse : public Collecte, public testing::WithParamInterface<CasDejaClasse> {};

// A message whose own answer is in place is simply collected; another reply
// of the same sender is named with what to do to take it instead.
TEST_P(DejaClasse, AMessageFiledBeforeIsToldApartFromAnotherReply)
{
    const CasDejaClasse& cas = GetParam();
    const auto ecrit = [&](const Lignes& messages) {
        for (std::size_t i = 0; i < messages.size(); ++i)
            EcritMessage(std::to_string(i + 1) + ".eml", messages[i]);
    };
    ecrit(cas.premiere);
    CollecterTout();
    const std::string fichier = corrigible + "/R/a@example.org.txt";
    if (cas.corrige) {
        std::string texte = test::LitOctets(fichier);
        cas.corrige(texte);
        test::EcritOctets(fichier, texte);
    }
    const std::string avant = fs::exists(fichier) ? test::LitOctets(fichier) : "";
    ecrit(cas.seconde);
    const auto resultat = workflow::Collecte(courrier, corrigible);
    EXPECT_EQ(resultat.comptes.classeesMaintenant, cas.classeesMaintenant);
    EXPECT_EQ(resultat.comptes.classeesAvant, cas.classeesAvant);
    EXPECT_EQ(resultat.comptes.dejaClassees(), cas.autresReponses);
    const auto conseils = std::count_if(resultat.lignes.begin(), resultat.lignes.end(),
        [](const std::string& ligne) { return ligne.find("supprimez ce fichier") != std::string::npos; });
    EXPECT_EQ(static_cast<std::size_t>(conseils), cas.autresReponses);
    // What was filed, or corrected, stays as it was.
    if (!avant.empty()) {
        EXPECT_EQ(test::LitOctets(fichier), avant);
    }
}

const auto Corrige = [](std::string& texte) { texte.replace(texte.find("-| 2 |-"), 7, "-| 3 |-"); };

INSTANTIATE_TEST_SUITE_P(Workflow, DejaClasse,
    testing::Values(CasDejaClasse{"CollectedBefore", {Datee(Lundi)}, {}, {Datee(Lundi)}, 0, 1, 0},
        CasDejaClasse{"CorrectedSince", {Datee(Lundi)}, Corrige, {Datee(Lundi)}, 0, 1, 0},
        CasDejaClasse{"HeaderRewrittenSince", {Datee(Lundi)}, [](std::string& texte) { texte.replace(0, 4, "Daté"); },
            {Datee(Lundi)}, 0, 0, 1},
        CasDejaClasse{"LaterReply", {Datee(Lundi)}, {}, {Datee(Lundi), Datee(Mardi, "-| 3 |-")}, 0, 1, 1},
        // Nothing names the messages: a second text may be a second reply.
        CasDejaClasse{"UndatedReplyWithAnotherText", {Reponse("a@example.org", "R")}, {},
            {Reponse("a@example.org", "R"), Reponse("a@example.org", "R", "-| 3 |-")}, 0, 1, 1},
        CasDejaClasse{"SameMessageTwiceInOneCollection", {}, {}, {Datee(Lundi), Datee(Lundi)}, 1, 1, 0},
        CasDejaClasse{"TwoRepliesInOneCollection", {}, {}, {Datee(Lundi), Datee(Mardi, "-| 3 |-")}, 1, 0, 1}),
    test::NomDuCas<CasDejaClasse>);

// A store of messages in memory, in an order of its own, read one at a time.
class SourceEnMemoire final : public workflow::SourceCourrier {
public:
    explicit SourceEnMemoire(std::vector<std::pair<std::string, std::string>> messages)
    {
        for (auto& [nom, octets] : messages) {
            messages_.push_back({nom, nom, 0});
            octets_.push_back(std::move(octets));
        }
    }
    const workflow::EtatSource& etat() const override { return etat_; }
    const std::vector<workflow::MessageSource>& messages() const override { return messages_; }
    std::optional<std::string> lis(std::size_t i) const override
    {
        if (octets_[i].empty())
            return std::nullopt;
        return octets_[i];
    }
    bool lecturesParalleles() const override { return false; }
    const std::vector<workflow::EntreeNonLue>& nonLues() const override { return nonLues_; }

private:
    workflow::EtatSource etat_;
    std::vector<workflow::MessageSource> messages_;
    std::vector<std::string> octets_;
    std::vector<workflow::EntreeNonLue> nonLues_;
};

TEST_F(Collecte, TheSourceOrderDecidesWhichReplyIsFiled)
{
    const SourceEnMemoire source({{"uid 7", Reponse("a@example.org", "R", "-| premier |-")},
        {"uid 3", Reponse("a@example.org", "R", "-| second |-")}, {"uid 9", ""}});
    const auto resultat = workflow::Collecte(source, corrigible);
    EXPECT_EQ(parsing::ExtraisReponse(test::LitOctets(corrigible + "/R/a@example.org.txt")).champ(2), "premier");
    EXPECT_EQ(resultat.comptes.dejaClassees(), 1u);
    EXPECT_EQ(resultat.echecs,
        (Lignes{"« uid 9 » : message illisible en entier (ouvert ailleurs, sans droit de lecture, ou changé par la "
                "messagerie pendant la lecture) ; il n'est pas classé : collectez à nouveau."}));
}

// Answers are written while later messages are read: those of the messages
// after a stop must not stay behind as temporary files.
TEST_F(Collecte, AStoppedCollectionLeavesOnlyTheAnswersFiled)
{
    for (int i = 0; i < 400; ++i)
        EcritMessage(std::to_string(1000 + i) + ".eml", Reponse("p" + std::to_string(i) + "@example.org", "R"));
    workflow::Collecte(courrier, corrigible, [](std::size_t faits, std::size_t) { return faits < 3; });
    EXPECT_EQ(Crees(),
        (std::set<std::string>{"Corrigible/R", "Corrigible/R/p0@example.org.txt", "Corrigible/R/p1@example.org.txt",
            "Corrigible/R/p2@example.org.txt"}));
}

// What already bears an answer's name in a reference folder of many files is
// found, whether it was there before the collection or filed by it.
TEST_F(Collecte, NamesTakenInAFullReferenceFolderAreFound)
{
    fs::create_directory(corrigible + "/R");
    for (int i = 0; i < 300; ++i)
        test::EcritOctets(corrigible + "/R/autre" + std::to_string(i) + "@example.org.txt", "déjà là");
    test::EcritOctets(corrigible + "/R/deja@example.org.txt", "corrigé à la main");
    fs::create_directory(corrigible + "/R/dossier@example.org.txt");
    const std::vector<std::string> expediteurs
        = {"deja@example.org", "dossier@example.org", "nouveau@example.org", "nouveau@example.org"};
    for (std::size_t i = 0; i < expediteurs.size(); ++i)
        EcritMessage(std::to_string(i) + ".eml", Reponse(expediteurs[i], "R"));
    const auto resultat = workflow::Collecte(courrier, corrigible);
    // The corrected file holds another text; the second "nouveau" message
    // gives the very answer the first one filed.
    EXPECT_EQ(resultat.comptes.dejaClassees(), 1u);
    EXPECT_EQ(resultat.comptes.classeesAvant, 1u);
    EXPECT_EQ(resultat.comptes.collectes(), 3u);
    ASSERT_EQ(resultat.echecs.size(), 1u);
    EXPECT_EQ(resultat.echecs[0],
        "« 1.eml » : le fichier de réponse « " + corrigible
            + "/R/dossier@example.org.txt » n'a pas pu être écrit : un dossier porte le nom du fichier ; renommez ce "
              "dossier, puis recommencez.");
    EXPECT_EQ(test::LitOctets(corrigible + "/R/deja@example.org.txt"), "corrigé à la main");
    EXPECT_EQ(parsing::ExtraisReponse(test::LitOctets(corrigible + "/R/nouveau@example.org.txt")).nombreDeChamps(), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(corrigible + "/R"), fs::directory_iterator()), 303);
}

// The mail file of the i-th message, in the order of its number.
std::string NomNumerote(int i)
{
    std::string nom = std::to_string(i);
    return std::string(3 - nom.size(), '0') + nom + ".eml";
}

// A reference folder closed after 256 others and opened again while the
// batch holding its answers is being named is listed once that batch is
// named: the same message met again is told already filed.
TEST_F(Collecte, AFolderOpenedAgainWhileItsAnswersAreNamedKnowsThem)
{
    EcritMessage(NomNumerote(0), Datee(Lundi));
    for (int i = 1; i <= 256; ++i)
        EcritMessage(NomNumerote(i), Reponse("p" + std::to_string(i) + "@example.org", "R" + std::to_string(i)));
    EcritMessage(NomNumerote(257), Datee(Lundi));
    const auto resultat = workflow::Collecte(courrier, corrigible);
    EXPECT_EQ(resultat.comptes.classeesMaintenant, 257u);
    EXPECT_EQ(resultat.comptes.classeesAvant, 1u);
    EXPECT_EQ(resultat.comptes.dejaClassees(), 0u);
    EXPECT_EQ(resultat.echecs, Lignes{});
}

// After 256 reference folders a batch of answers is named while the next
// messages are filed; a later message of a sender in that batch is judged on
// what the naming left, as if nothing ran beside it. Here a folder took the
// answer's name before the batch was named: each message is told that a
// folder bears the name, none that another reply of the sender is filed.
// The reference folder exists, so that its answers are named in batches.
TEST_F(Collecte, AMessageOfASenderInTheBatchBeingNamedIsJudgedOnWhatTheNamingLeft)
{
    fs::create_directory(corrigible + "/R");
    EcritMessage(NomNumerote(0), Datee(Lundi));
    for (int i = 1; i <= 256; ++i)
        EcritMessage(NomNumerote(i), Reponse("p" + std::to_string(i) + "@example.org", "R" + std::to_string(i)));
    EcritMessage(NomNumerote(257), Datee(Lundi));
    EcritMessage(NomNumerote(258), Datee(Mardi, "-| 3 |-"));
    const std::string fichier = corrigible + "/R/a@example.org.txt";
    const auto resultat = workflow::Collecte(courrier, corrigible, [&](std::size_t faits, std::size_t) {
        if (faits == 1)
            fs::create_directory(fichier);
        return true;
    });
    EXPECT_EQ(resultat.comptes.classeesMaintenant, 256u);
    EXPECT_EQ(resultat.comptes.classeesAvant, 0u);
    EXPECT_EQ(resultat.comptes.dejaClassees(), 0u);
    ASSERT_EQ(resultat.echecs.size(), 3u);
    for (const std::string& echec : resultat.echecs)
        EXPECT_NE(echec.find("« " + fichier + " »"), std::string::npos) << echec;
    EXPECT_TRUE(fs::is_directory(fichier));
    EXPECT_EQ(std::distance(fs::directory_iterator(corrigible + "/R"), fs::directory_iterator()), 1);
}

// The mail folder, counting the messages it hands out to read; without its
// place, nothing of it is remembered from one collection to the next.
class DossierCompte final : public workflow::SourceCourrier {
public:
    DossierCompte(const std::string& dossier, bool memoire) : dossier_(dossier), memoire_(memoire) {}
    const workflow::EtatSource& etat() const override { return dossier_.etat(); }
    const std::vector<workflow::MessageSource>& messages() const override { return dossier_.messages(); }
    std::optional<std::string> lis(std::size_t i) const override
    {
        ++lus_;
        return dossier_.lis(i);
    }
    bool lecturesParalleles() const override { return true; }
    const std::vector<workflow::EntreeNonLue>& nonLues() const override { return dossier_.nonLues(); }
    std::string lieu() const override { return memoire_ ? dossier_.lieu() : std::string(); }
    std::optional<std::string> identite(std::size_t i) const override { return dossier_.identite(i); }
    std::size_t lus() const { return lus_; }

private:
    workflow::DossierCourrier dossier_;
    bool memoire_;
    mutable std::atomic<std::size_t> lus_ = 0;
};

struct CasMemoire {
    const char* nom;
    // What changes between the two collections, in the mail folder and the
    // working folder.
    std::function<void(const std::string& courrier, const std::string& corrigible)> change;
    // The messages read by the second: the two of the mbox at least, whose
    // bytes alone tell whether they changed.
    std::size_t lus;
};

class Memoire : public Collecte, public testing::WithParamInterface<CasMemoire> {};

// A second collection reads only what is new or changed, and reports every
// message exactly as a collection that remembers nothing, beside it on a
// copy of both folders, reports it.
TEST_P(Memoire, ASecondCollectionReadsOnlyWhatChangedAndReportsAsAFullReading)
{
    EcritMessage("a.eml", Reponse("a@example.org", "R"));
    EcritMessage("b.eml", Reponse("b@example.org", "R"));
    EcritMessage("c.eml", Reponse("a@example.org", "R", "-| 3 |-"));
    EcritMessage("d.eml", "From: d@example.org\r\n\r\nRien.");
    EcritMessage("e.eml", std::string("PK\x03\x04\0\0", 6));
    EcritMessage("f", Mbox({Reponse("f@example.org", "R"), Reponse("g@example.org", "R")}));
    {
        DossierCompte premiere(courrier, true);
        workflow::Collecte(premiere, corrigible);
        ASSERT_EQ(premiere.lus(), 7u);
    }
    GetParam().change(courrier, corrigible);

    test::DossierTemporaire jumeau;
    fs::copy(racine.chemin(), jumeau.chemin(), fs::copy_options::recursive);
    DossierCompte sansMemoire(jumeau / "courrier", false);
    const auto attendu = workflow::Collecte(sansMemoire, jumeau / "Corrigible");
    DossierCompte avecMemoire(courrier, true);
    const auto obtenu = workflow::Collecte(avecMemoire, corrigible);

    auto lignesAttendues = attendu.lignes;
    for (auto& ligne : lignesAttendues)
        for (std::size_t place; (place = ligne.find(jumeau.chemin().string())) != std::string::npos;)
            ligne.replace(place, jumeau.chemin().string().size(), racine.chemin().string());
    EXPECT_EQ(obtenu.lignes, lignesAttendues);
    EXPECT_EQ(obtenu.comptes.lus, attendu.comptes.lus);
    EXPECT_EQ(obtenu.comptes.classeesMaintenant, attendu.comptes.classeesMaintenant);
    EXPECT_EQ(obtenu.comptes.classeesAvant, attendu.comptes.classeesAvant);
    EXPECT_EQ(obtenu.comptes.dejaClassees(), attendu.comptes.dejaClassees());
    EXPECT_EQ(obtenu.dossiersReponses.size(), attendu.dossiersReponses.size());
    EXPECT_EQ(avecMemoire.lus(), GetParam().lus);
    for (const auto& entree : fs::directory_iterator(jumeau / "Corrigible/R"))
        EXPECT_EQ(test::LitOctets(corrigible + "/R/" + entree.path().filename().string()),
            test::LitOctets(entree.path().string()))
            << entree.path();
}

// The memory of this test's mail folder, among those of the other tests.
std::string FichierMemoire(const std::string& courrier)
{
    const char* donnees = std::getenv("XDG_DATA_HOME");
    if (!donnees)
        return {};
    for (const auto& entree : fs::directory_iterator(fs::path(donnees) / "talvorin/collectes")) {
        // Beside the memories, those that other tests are writing at the
        // moment, under temporary names.
        if (entree.path().extension() != ".memoire")
            continue;
        const std::string contenu = test::LitOctets(entree.path().string());
        if (contenu.find("\n" + fs::canonical(courrier).string() + "\n") != std::string::npos)
            return entree.path().string();
    }
    return {};
}

void Ajoute(const std::string& chemin, const std::string& octets)
{
    test::EcritOctets(chemin, test::LitOctets(chemin) + octets);
}

INSTANTIATE_TEST_SUITE_P(Workflow, Memoire,
    testing::Values(CasMemoire{"NothingNew", [](const std::string&, const std::string&) {}, 2},
        CasMemoire{"ANewReply",
            [](const std::string& courrier, const std::string&) {
                test::EcritOctets(courrier + "/b2.eml", Reponse("h@example.org", "R"));
            },
            3},
        CasMemoire{"ANewReplyInTheMbox",
            [](const std::string& courrier, const std::string&) {
                Ajoute(courrier + "/f", Mbox({Reponse("i@example.org", "R")}));
            },
            3},
        CasMemoire{"AnAnswerFileRemoved",
            [](const std::string&, const std::string& corrigible) { fs::remove(corrigible + "/R/b@example.org.txt"); },
            3},
        // c.eml, another reply of a, is read again too: the file it was
        // told apart from is gone.
        CasMemoire{"TheAnswerAnotherReplyWasToldApartFromRemoved",
            [](const std::string&, const std::string& corrigible) { fs::remove(corrigible + "/R/a@example.org.txt"); },
            4},
        CasMemoire{"AnAnswerCorrected",
            [](const std::string&, const std::string& corrigible) {
                Ajoute(corrigible + "/R/b@example.org.txt", "corrigé\r\n");
            },
            3},
        CasMemoire{"AnAnswerCorrectedToTheSameSize",
            [](const std::string&, const std::string& corrigible) {
                const std::string fichier = corrigible + "/R/b@example.org.txt";
                std::string texte = test::LitOctets(fichier);
                texte.replace(texte.find("-| 2 |-"), 7, "-| 3 |-");
                test::EcritOctets(fichier, texte);
            },
            3},
        CasMemoire{"AMessageRewritten",
            [](const std::string& courrier, const std::string&) {
                test::EcritOctets(courrier + "/d.eml", Reponse("d@example.org", "R"));
            },
            3},
        // Its identity changed, its bytes did not: read, not taken apart.
        CasMemoire{"AMessageFileOnlyTouched",
            [](const std::string& courrier, const std::string&) {
                fs::last_write_time(courrier + "/a.eml", fs::file_time_type::clock::now() + std::chrono::hours(1));
            },
            3},
        CasMemoire{"AMemoryCutShort",
            [](const std::string& courrier, const std::string&) {
                const std::string memoire = FichierMemoire(courrier);
                ASSERT_FALSE(memoire.empty());
                const std::string contenu = test::LitOctets(memoire);
                test::EcritOctets(memoire, contenu.substr(0, contenu.size() - 3));
            },
            7}),
    test::NomDuCas<CasMemoire>);

}  // namespace
