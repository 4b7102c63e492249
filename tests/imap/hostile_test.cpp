// SPDX-License-Identifier: GPL-3.0-or-later
// A server that misbehaves on purpose (serveur-hostile.py, one mode a case)
// must neither exhaust the machine, nor hang the collection, nor mix up the
// local copies; the user is told which server failed and how.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/sous_sanitiseur.h"
#include "support/nom_du_cas.h"
#include "workflow/collecte_serveur.h"
#include "workflow/messages_serveur.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using test::SousSanitiseur;

// The certificates of the test Dovecot: the same authority for both.
std::string DossierDovecot()
{
    const char* dossier = std::getenv("TALVORIN_DOVECOT");
    return dossier ? std::string(dossier) + "/principal" : std::string();
}

// A child process whose standard output is read through a pipe.
struct Enfant {
    pid_t pid = -1;
    int sortie = -1;
};

// `erreurs`: whether standard error goes to the pipe too, else nowhere (a
// server's warnings, that nobody reads, would fill the pipe and stop it).
Enfant Lance(const std::vector<std::string>& arguments, bool erreurs = true)
{
    int tuyau[2];
    if (::pipe(tuyau) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Gone with the test, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(tuyau[1], 1);
        ::dup2(erreurs ? tuyau[1] : ::open("/dev/null", O_WRONLY), 2);
        ::close(tuyau[0]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(tuyau[1]);
    return {pid, tuyau[0]};
}

class ServeurHostile {
public:
    explicit ServeurHostile(const std::string& mode)
        : enfant_(Lance({"python3", TALVORIN_SERVEUR_HOSTILE, mode, DossierDovecot()}, false))
    {
        std::string ligne;
        char c = 0;
        while (::read(enfant_.sortie, &c, 1) == 1 && c != '\n')
            ligne += c;
        port_ = static_cast<unsigned>(std::atoi(ligne.c_str()));
    }
    ~ServeurHostile()
    {
        ::kill(enfant_.pid, SIGKILL);
        ::waitpid(enfant_.pid, nullptr, 0);
        ::close(enfant_.sortie);
    }
    unsigned port() const { return port_; }

private:
    Enfant enfant_;
    unsigned port_ = 0;
};

struct Execution {
    int statut = -1;
    std::string sortie;
    std::chrono::steady_clock::duration duree{};
    // Largest resident size, in KiB.
    long memoire = 0;
};

// Runs talvorin-cli, killed if it is still running after a minute.
Execution LanceCli(const std::vector<std::string>& arguments)
{
    std::vector<std::string> ligne{TALVORIN_CLI};
    ligne.insert(ligne.end(), arguments.begin(), arguments.end());
    const auto debut = std::chrono::steady_clock::now();
    const Enfant enfant = Lance(ligne);
    Execution execution;
    pollfd attente{enfant.sortie, POLLIN, 0};
    while (true) {
        if (std::chrono::steady_clock::now() - debut > 60s) {
            ::kill(enfant.pid, SIGKILL);
            break;
        }
        if (::poll(&attente, 1, 100) <= 0)
            continue;
        char bloc[4096];
        const ssize_t lus = ::read(enfant.sortie, bloc, sizeof bloc);
        if (lus <= 0)
            break;
        execution.sortie.append(bloc, static_cast<std::size_t>(lus));
    }
    int statut = 0;
    rusage usage{};
    ::wait4(enfant.pid, &statut, 0, &usage);
    ::close(enfant.sortie);
    execution.duree = std::chrono::steady_clock::now() - debut;
    execution.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    execution.memoire = usage.ru_maxrss;
    return execution;
}

class Hostile : public testing::Test {
protected:
    void SetUp() override
    {
        if (DossierDovecot().empty())
            GTEST_SKIP() << "no test certificates (TALVORIN_DOVECOT)";
        fs::create_directory(corrigible_);
        fs::create_directory(temporaire_ / "donnees");
        options_.autorite = DossierDovecot() + "/autorite.crt";
        options_.delai = 20s;
        options_.dossierDonnees = temporaire_ / "donnees";
        ::setenv("XDG_DATA_HOME", (temporaire_ / "donnees").c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
        ::setenv("TALVORIN_MOT_DE_PASSE", "secret-de-test", 1);
    }

    workflow::CompteImap Compte(const ServeurHostile& serveur, const std::string& dossier = "INBOX") const
    {
        return {"localhost", serveur.port(), true, "jeanne", dossier};
    }

    std::size_t MessagesCopies(const ServeurHostile& serveur) const
    {
        const fs::path cur
            = fs::path(temporaire_ / "donnees") / ("jeanne@localhost:" + std::to_string(serveur.port())) / "INBOX/cur";
        return fs::is_directory(cur) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(cur), {})) : 0;
    }

    test::DossierTemporaire temporaire_;
    std::string corrigible_ = temporaire_ / "Corrigible";
    workflow::OptionsServeur options_;
};

struct CasHostile {
    std::string nom;
    std::string mode;
    // The folder collected: a sub-folder needs the folder list.
    std::string dossier;
    std::string phrase;
    std::chrono::seconds delai = 2s;
};

class ServeurQuiNeSArretePas : public Hostile, public testing::WithParamInterface<CasHostile> {};

// Each case would run until the machine's memory or the user's patience ran
// out: the batch tool stops it with one sentence, well within its bounds.
TEST_P(ServeurQuiNeSArretePas, IsStoppedWithinBoundsOfTimeAndMemory)
{
    const ServeurHostile serveur(GetParam().mode);
    ASSERT_NE(serveur.port(), 0u);
    const Execution execution
        = LanceCli({"collecter", "--delai", std::to_string(GetParam().delai.count()), "--ca", options_.autorite,
            "imaps://jeanne@localhost:" + std::to_string(serveur.port()) + "/" + GetParam().dossier, corrigible_});
    EXPECT_EQ(execution.statut, 1) << execution.sortie;
    EXPECT_NE(execution.sortie.find(GetParam().phrase), std::string::npos) << execution.sortie;
    EXPECT_LT(execution.duree, 20s);
    // A sanitizer's own memory would hide the figure.
    if (!SousSanitiseur) {
        EXPECT_LT(execution.memoire, 300 * 1024);
    }
    EXPECT_TRUE(fs::is_empty(corrigible_));
}

INSTANTIATE_TEST_SUITE_P(Cas, ServeurQuiNeSArretePas,
    testing::Values(CasHostile{"EndlessFolderList", "liste-sans-fin", "Sous/Dossier",
                        workflow::messages::ReponseDemesuree("localhost")},
        CasHostile{"EndlessSizes", "tailles-sans-fin", "INBOX", workflow::messages::ReponseDemesuree("localhost")},
        CasHostile{"GiantLiteral", "litteral-geant", "INBOX", workflow::messages::ReponseDemesuree("localhost")},
        CasHostile{"SlowDrip", "goutte", "INBOX",
            workflow::messages::ErreurConnexion(esd::EtatConnexion::TropLente, "localhost", 0, "", 2s)},
        // Slow past the deadline of the answer to the first of two commands
        // sent together: the second is not read on a broken stream.
        CasHostile{"SlowDripOfTwoAnswers", "goutte", "INBOX",
            workflow::messages::ErreurConnexion(esd::EtatConnexion::TropLente, "localhost", 0, "", 5s), 5s}),
    test::NomDuCas<CasHostile>);

// "Annuler", as the window's dialog answers it, stops a folder list that
// never ends within a second, whatever the server keeps sending.
TEST_F(Hostile, CancelStopsAServerThatKeepsTalking)
{
    for (const char* mode : {"liste-sans-fin", "goutte"}) {
        const ServeurHostile serveur(mode);
        const auto debut = std::chrono::steady_clock::now();
        options_.continuer = [&] { return std::chrono::steady_clock::now() - debut < 300ms; };
        options_.delai = 60s;
        const auto compte = Compte(serveur);
        const auto liste = workflow::ListeDossiersDuCompte(compte, "secret-de-test", options_);
        EXPECT_LT(std::chrono::steady_clock::now() - debut, 1300ms) << mode;
        EXPECT_FALSE(liste.erreur.empty()) << mode;
    }
}

// Huge messages from a stranger, read on every core: each takes several times
// its size while it is decoded, so the threads share one memory budget and
// these are decoded one at a time, whatever the number of cores.
TEST(MessagesGeants, AreDecodedWithinAMemoryBudget)
{
    if (SousSanitiseur)
        GTEST_SKIP() << "a sanitizer's own memory would hide the figure";
    test::DossierTemporaire dossier;
    fs::create_directories(dossier / "courrier");
    fs::create_directories(dossier / "corrigible");
    const std::string ligne = std::string(76, 'x') + "\r\n";
    std::string corps;
    for (std::size_t taille = 0; taille < (110u << 20); taille += ligne.size())
        corps += ligne;
    for (int i = 0; i < 4; ++i)
        test::EcritOctets(dossier / ("courrier/" + std::to_string(i) + ".eml"),
            "From: r" + std::to_string(i) + "@exemple.fr\r\n\r\nRef -|Gros|-\r\nChoix -|" + std::to_string(i) + "|-\r\n"
                + corps);
    corps.clear();
    corps.shrink_to_fit();
    const Execution execution = LanceCli({"collecter", dossier / "courrier", dossier / "corrigible"});
    EXPECT_EQ(execution.statut, 0) << execution.sortie;
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / "corrigible/Gros"), {}), 4);
    // One message of 110 MB read and decoded takes about 660 MB; four at once,
    // 2.6 GB.
    EXPECT_LT(execution.memoire, 1024 * 1024);
}

// A name the user would not read as the server has it is not listed.
TEST_F(Hostile, FolderNamesWithControlsAreLeftOut)
{
    const ServeurHostile serveur("lent");
    const auto liste = workflow::ListeDossiersDuCompte(Compte(serveur), "secret-de-test", options_);
    EXPECT_EQ(liste.erreur, "");
    EXPECT_EQ(liste.noms, (std::vector<std::string>{"INBOX", "Sous/Dossier"}));
}

// Progress counts each message as it arrives whole, with its bytes; after
// "Annuler" what arrived is kept and filed, and the rest comes next time.
TEST_F(Hostile, SlowServerShowsProgressAndCancelFilesWhatArrived)
{
    const ServeurHostile serveur("lent");
    std::vector<std::size_t> faits;
    std::uint64_t octets = 0;
    options_.octets = [&](std::uint64_t recus, std::uint64_t attendus) {
        octets = recus;
        EXPECT_GT(attendus, 200u * 1000);
    };
    const auto debut = std::chrono::steady_clock::now();
    options_.continuer = [&] { return std::chrono::steady_clock::now() - debut < 2s; };
    const auto resultat = workflow::CollecteServeur(
        Compte(serveur), "secret-de-test", corrigible_, options_, [&](std::size_t fait, std::size_t total) {
            EXPECT_EQ(total, 200u);
            faits.push_back(fait);
            return true;
        });
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 5s);
    EXPECT_EQ(resultat.issue, workflow::IssueCollecte::Partielle);
    ASSERT_FALSE(faits.empty());
    EXPECT_EQ(faits.front(), 1u);
    const std::size_t gardes = MessagesCopies(serveur);
    EXPECT_EQ(gardes, faits.back());
    EXPECT_GT(gardes, 0u);
    EXPECT_LT(gardes, 200u);
    EXPECT_GT(octets, gardes * 1000);
    EXPECT_NE(std::find(resultat.lignes.begin(), resultat.lignes.end(),
                  workflow::messages::TelechargementInterrompu(gardes, 200)),
        resultat.lignes.end());
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(corrigible_ + "/Lent"), {})), gardes);
}

// A folder renumbered at each opening is not downloaded again and again:
// the cause is said, and nothing piles up.
TEST_F(Hostile, FolderRenumberedAtEachOpeningIsSaidNotCopiedAgain)
{
    const ServeurHostile serveur("uidvalidity-change");
    for (int collecte = 0; collecte < 3; ++collecte) {
        const auto resultat = workflow::CollecteServeur(Compte(serveur), "secret-de-test", corrigible_, options_);
        EXPECT_EQ(resultat.lignes.at(1), workflow::messages::UidValidityInstable("localhost"));
    }
    EXPECT_EQ(MessagesCopies(serveur), 0u);
    // Nothing was set aside either.
    EXPECT_FALSE(fs::exists(fs::path(temporaire_ / "donnees") / ("jeanne@localhost:" + std::to_string(serveur.port()))
        / "INBOX/mises-de-cote"));
}

// Two replicas answering in turn under UIDVALIDITY 5 and 6: each collection
// finishes, the copy of each comes back in turn, and nothing is downloaded
// twice.
TEST_F(Hostile, ReplicasThatDisagreeTakeTurnsWithoutFailing)
{
    const ServeurHostile serveur("uidvalidity-alterne");
    std::size_t telecharges = 0;
    for (int collecte = 0; collecte < 4; ++collecte) {
        const auto resultat = workflow::CollecteServeur(
            Compte(serveur), "secret-de-test", corrigible_, options_, [&](std::size_t, std::size_t) {
                ++telecharges;
                return true;
            });
        EXPECT_EQ(resultat.issue, workflow::IssueCollecte::Complete) << testing::PrintToString(resultat.lignes);
    }
    EXPECT_EQ(telecharges, 6u);
    EXPECT_EQ(MessagesCopies(serveur), 3u);
    EXPECT_EQ(fs::directory_entry(corrigible_ + "/Hostile").exists(), true);
}

// The password never becomes part of the user name, the report or the local
// copy's name, and is never repeated.
TEST_F(Hostile, PasswordInTheAddressIsRefusedAndNeverRepeated)
{
    const ServeurHostile serveur("lent");
    const Execution execution = LanceCli({"collecter", "--ca", options_.autorite,
        "imaps://jeanne:S3cret-dans-l-adresse@localhost:" + std::to_string(serveur.port()) + "/INBOX", corrigible_});
    EXPECT_EQ(execution.statut, 1);
    EXPECT_NE(execution.sortie.find(workflow::messages::MotDePasseDansLAdresse()), std::string::npos)
        << execution.sortie;
    EXPECT_EQ(execution.sortie.find("S3cret"), std::string::npos) << execution.sortie;
    EXPECT_TRUE(fs::is_empty(temporaire_ / "donnees"));
}

// Taken in the middle of a download, once logged in, a core of the batch
// tool holds the password nowhere: not in the environment, not in libcurl's
// buffers, not in a copy of ours.
TEST_F(Hostile, PasswordLeavesNoTraceInACoreFile)
{
    if (std::system("command -v gcore >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gcore";
    if (SousSanitiseur)
        GTEST_SKIP() << "a core of the sanitizer's shadow memory would fill the disk";
    const std::string motDePasse = "Mot-de-passe-a-ne-pas-garder-7f3e";
    ::setenv("TALVORIN_MOT_DE_PASSE", motDePasse.c_str(), 1);
    const ServeurHostile serveur("lent");
    const Enfant cli = Lance({TALVORIN_CLI, "collecter", "--ca", options_.autorite,
        "imaps://jeanne@localhost:" + std::to_string(serveur.port()) + "/INBOX", corrigible_});
    // Under way once the first message is told.
    std::string sortie;
    char c = 0;
    pollfd attente{cli.sortie, POLLIN, 0};
    while (sortie.find("chargement :") == std::string::npos && ::poll(&attente, 1, 30000) == 1
        && ::read(cli.sortie, &c, 1) == 1)
        sortie += c;
    const std::string coeur = temporaire_ / "coeur";
    const int statut = std::system(
        ("gcore -o " + coeur + " " + std::to_string(cli.pid) + " >" + std::string(temporaire_ / "gcore.log") + " 2>&1")
            .c_str());
    ::kill(cli.pid, SIGKILL);
    ::waitpid(cli.pid, nullptr, 0);
    ::close(cli.sortie);
    ASSERT_EQ(statut, 0) << test::LitOctets(temporaire_ / "gcore.log");
    const std::string octets = test::LitOctets(coeur + "." + std::to_string(cli.pid));
    ASSERT_GT(octets.size(), 1u << 20);
    EXPECT_EQ(octets.find(motDePasse), std::string::npos);
    // The login line of SASL PLAIN, in base64, as libcurl sends it.
    const std::string plain = std::string("\0jeanne\0", 8) + motDePasse;
    std::string base64;
    FILE* flux = ::popen(("printf '\\0jeanne\\0" + motDePasse + "' | base64 -w0").c_str(), "r");
    char bloc[256];
    while (const std::size_t lus = std::fread(bloc, 1, sizeof bloc, flux))
        base64.append(bloc, lus);
    ::pclose(flux);
    ASSERT_FALSE(base64.empty());
    EXPECT_EQ(octets.find(base64), std::string::npos) << base64;
    EXPECT_EQ(octets.find(plain), std::string::npos);
}

}  // namespace
