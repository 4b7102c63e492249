// SPDX-License-Identifier: GPL-3.0-or-later
// Collection from a real Dovecot on 127.0.0.1, started by serveur-dovecot.sh
// before these tests and stopped after them.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "workflow/collecte.h"
#include "workflow/collecte_serveur.h"
#include "workflow/interroges.h"
#include "workflow/messages.h"
#include "workflow/messages_resultats.h"
#include "workflow/messages_serveur.h"
#include "workflow/questionnaires_envoyes.h"
#include "workflow/source_copie_locale.h"

namespace fs = std::filesystem;

namespace {

using workflow::IssueCollecte;

// Both ports stay at 0 when no server is known. The fixture takes an imaps port of 0 as the sign
// to skip, so 0 must keep that meaning.
struct Serveur {
    std::string dossier;
    unsigned imaps = 0;
    unsigned starttls = 0;
};

// One of the servers started in the folder TALVORIN_DOVECOT names.
Serveur LeServeur(const std::string& instance)
{
    Serveur serveur;
    const char* dossier = std::getenv("TALVORIN_DOVECOT");
    // Without the variable the caller gets an empty folder and two zero ports, not an error, so
    // the suite can still run on a machine that has no Dovecot.
    if (!dossier)
        return serveur;
    serveur.dossier = std::string(dossier) + "/" + instance;
    // The file gives the TLS port first and the STARTTLS port second, separated by white space. If
    // it cannot be opened, nothing is read and both ports keep their 0.
    std::ifstream(serveur.dossier + "/ports") >> serveur.imaps >> serveur.starttls;
    return serveur;
}

// Every file under a folder with its bytes, by relative path.
std::map<std::string, std::string> Contenu(const std::string& dossier)
{
    // A map sorts by path, so two folders compare equal whatever order the file system lists them
    // in. Empty folders leave no entry and do not count in the comparison.
    std::map<std::string, std::string> contenu;
    for (const auto& entree : fs::recursive_directory_iterator(dossier))
        if (entree.is_regular_file())
            contenu[fs::relative(entree.path(), dossier).string()] = test::LitOctets(entree.path().string());
    return contenu;
}

// Counts the direct entries of a folder, subfolders included as one each, without going down into
// them. A missing folder counts as 0, so a test can ask about a folder that a collection may not
// have created.
std::size_t NombreDeFichiers(const std::string& dossier)
{
    if (!fs::is_directory(dossier))
        return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()));
}

// A port where nothing listens: bound a moment by the system, then freed.
unsigned PortFerme()
{
    const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port makes bind choose any free one, and getsockname then reads back which one it
    // was. Closing the socket without listening leaves a port that refuses connections.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    ::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &taille);
    ::close(prise);
    // The port is stored in network byte order. Without ntohs a little-endian machine would read
    // 993 (0x03E1) as 57603 (0xE103).
    return ntohs(adresse.sin_port);
}

// A server that accepts connections and never says a word.
class ServeurMuet {
public:
    // The socket listens but accept is not called. The system completes the connection by itself,
    // so a client gets through and then waits for a greeting that does not come.
    ServeurMuet() : prise_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Holds the size of the buffer on the way into getsockname and the size of the address on
        // the way out, so it must be set before the call.
        socklen_t taille = sizeof adresse;
        ::bind(prise_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
        ::listen(prise_, 4);
        ::getsockname(prise_, reinterpret_cast<sockaddr*>(&adresse), &taille);
        port_ = ntohs(adresse.sin_port);
    }
    // The port stays taken as long as the object lives. A test must therefore keep the object
    // until its last connection attempt is over.
    ~ServeurMuet() { ::close(prise_); }
    unsigned port() const { return port_; }

private:
    int prise_;
    unsigned port_ = 0;
};

// Runs a shell command and returns its standard output. The exit status is dropped and a failed
// popen gives an empty string, so callers judge by the text. Those that want error messages too
// add 2>&1 themselves.
std::string Commande(const std::string& commande)
{
    std::string sortie;
    if (FILE* flux = ::popen(commande.c_str(), "r")) {
        char bloc[4096];
        // fread gives 0 at the end of the output, which ends the loop. The last block is usually
        // shorter than the buffer, hence the append by count and not up to a zero byte.
        while (const std::size_t lus = std::fread(bloc, 1, sizeof bloc, flux))
            sortie.append(bloc, lus);
        ::pclose(flux);
    }
    return sortie;
}

// Each test gets a new temporary folder with its own working folder and its own local copies, but
// the mailboxes on the server are shared. Tests that change a mailbox therefore use one that the
// others do not count.
class ServeurImap : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies can use the ports
        // without checking them again.
        if (serveur_.imaps == 0)
            GTEST_SKIP() << "no test server (TALVORIN_DOVECOT)";
        fs::create_directory(corrigible_);
        fs::create_directory(temporaire_ / "donnees");
        options_.autorite = serveur_.dossier + "/autorite.crt";
        // Generous, so that a slow machine does not turn a good connection into a timeout. Tests
        // about waiting set their own delay.
        options_.delai = std::chrono::seconds(20);
        options_.dossierDonnees = temporaire_ / "donnees";
    }

    // Port and TLS flag are chosen together: Compte("Vide") takes the imaps port with the flag
    // true, Compte("Vide", true) the starttls port with the flag false. Mixing them would speak
    // the wrong protocol to the port.
    workflow::CompteImap Compte(const std::string& dossier, bool starttls = false) const
    {
        return {"localhost", starttls ? serveur_.starttls : serveur_.imaps, !starttls, "jeanne", dossier, {}};
    }

    // Goes through the fixture's options_ as they stand at the call, so a test that changes the
    // authority or the delay must do so first.
    workflow::ResultatCollecteServeur Collecte(
        const workflow::CompteImap& compte, const workflow::Progression& telechargement = {})
    {
        return workflow::CollecteServeur(compte, "secret-de-test", corrigible_, options_, telechargement);
    }

    // The line that opens the lines of a collection from this account's folder.
    std::string Debut(const workflow::CompteImap& compte) const
    {
        return workflow::messages::DebutCollecteServeur(compte.dossier, workflow::CleDuCompte(compte), corrigible_);
    }

    // The path of a local copy names user, host, port and folder, as in
    // donnees/jeanne@localhost:4993/Volume/cur for port 4993. Two servers on one machine thus have
    // separate copies, and a test on another server must pass that server's port; 0 stands for the
    // main one.
    std::string DossierCopie(const std::string& dossier, unsigned port = 0) const
    {
        return temporaire_
            / ("donnees/jeanne@localhost:" + std::to_string(port ? port : serveur_.imaps) + "/" + dossier + "/cur");
    }

    // The messages of the folder's local copy.
    std::size_t MessagesCopies(const std::string& dossier) const { return NombreDeFichiers(DossierCopie(dossier)); }

    // Runs doveadm on the server's storage, as the server's own user.
    std::string Doveadm(const std::string& arguments) const
    {
        // Root steps down to the dovecot user, so that whatever doveadm writes in the mail storage
        // belongs to the account that owns it. Any other user runs doveadm directly.
        const std::string utilisateur = ::getuid() == 0 ? "setpriv --reuid=dovecot --regid=dovecot --init-groups " : "";
        return Commande(utilisateur + "doveadm -c " + serveur_.dossier + "/dovecot.conf " + arguments + " 2>&1");
    }

    // Members are built in the order written here: corrigible_ is made from temporaire_ and has to
    // stay below it.
    Serveur serveur_ = LeServeur("principal");
    test::DossierTemporaire temporaire_;
    std::string corrigible_ = temporaire_ / "Corrigible";
    workflow::OptionsServeur options_;
};

TEST_F(ServeurImap, ListsFoldersAsTheUserNamesThem)
{
    // The account names INBOX, yet the list covers every folder the user has.
    const auto liste = workflow::ListeDossiersDuCompte(Compte("INBOX"), "secret-de-test", options_);
    EXPECT_EQ(liste.erreur, "");
    // The inbox first, then by name as a mail program shows them (Dovecot
    // lists them in the order of its storage). Another test adds a folder of
    // its own for a moment.
    std::vector<std::string> noms = liste.noms;
    // Removes the name if it is there and does nothing otherwise. Any other unexpected folder
    // still makes the comparison fail.
    std::erase(noms, "Illisible");
    EXPECT_EQ(noms,
        (std::vector<std::string>{
            "INBOX", "Ajouts", "R\xc3\xa9ponses", "R\xc3\xa9ponses/2024", "Sent", "Validite", "Vide", "Volume"}));
}

// One folder in two spellings. The collection is given the name in UTF-8; curl needs the server's
// own name, where IMAP's modified UTF-7 writes \xc3\xa9 as &AOk-, with the & escaped as %26 in the
// URL.
struct CasDossier {
    std::string nom;
    std::string dossier;
    // As a URL names it to the server.
    std::string url;
    bool starttls;
};

// Taking the fixture as a base gives every case its SetUp, hence a fresh working folder and the
// skip when there is no server.
class CollecteDuServeur : public ServeurImap, public testing::WithParamInterface<CasDossier> {};

// The server holds the replies of tests/cli/courrier in each of these folders.
TEST_P(CollecteDuServeur, FilesTheSameAnswersAsTheFolderOnDiskAndMarksNothingRead)
{
    const auto compte = Compte(GetParam().dossier, GetParam().starttls);
    const auto resultat = Collecte(compte);
    EXPECT_EQ(resultat.issue, IssueCollecte::Complete);

    // The expected result is not written out here: the same replies are collected from disk into a
    // second folder, and the two folders are compared byte for byte.
    const std::string surDisque = temporaire_ / "SurDisque";
    fs::create_directory(surDisque);
    const auto disque = workflow::Collecte(test::Fixture("cli/courrier"), surDisque);
    const auto attendu = Contenu(surDisque);
    // Two empty folders would compare equal, so the reference must be shown to hold something
    // first.
    ASSERT_FALSE(attendu.empty());
    EXPECT_EQ(Contenu(corrigible_), attendu);
    // The same account of the messages, the account's folder named first.
    ASSERT_FALSE(resultat.lignes.empty());
    // The first line names the source and so differs between the two collections. The last one
    // must be the same for both.
    EXPECT_EQ(resultat.lignes.front(), Debut(compte));
    EXPECT_EQ(resultat.lignes.back(), disque.lignes.back());

    // A separate client looks at the flags over the TLS port, even in the STARTTLS case, since
    // both ports lead to the same mailbox. Asking for FLAGS alone does not itself mark a message
    // as read.
    const std::string flags
        = Commande("curl -s --cacert " + options_.autorite + " -u jeanne:secret-de-test 'imaps://localhost:"
            + std::to_string(serveur_.imaps) + "/" + GetParam().url + "' -X 'UID FETCH 1:* FLAGS'");
    // If curl failed, its output would lack \Seen as well. Finding FETCH first proves that the
    // server did answer about its messages.
    EXPECT_NE(flags.find("FETCH"), std::string::npos) << flags;
    EXPECT_EQ(flags.find("\\Seen"), std::string::npos) << flags;
}

// The two cases cover both ways to encrypt, TLS from the first byte and STARTTLS, and both a top
// folder and one nested in it.
INSTANTIATE_TEST_SUITE_P(Cas, CollecteDuServeur,
    testing::Values(CasDossier{"AccentedFolderOverTls", "R\xc3\xa9ponses", "R%26AOk-ponses", false},
        CasDossier{"SubFolderOverStarttls", "R\xc3\xa9ponses/2024", "R%26AOk-ponses/2024", true}),
    test::NomDuCas<CasDossier>);

// The people asked come from the account's folder of sent messages,
// downloaded into its local copy and read there; nothing is filed as an
// answer and nothing changes on the server.
TEST_F(ServeurImap, QuestionnaireIsFoundInTheSentFolderOfTheAccount)
{
    const auto liste = workflow::ListeDossiersDuCompte(Compte("INBOX"), "secret-de-test", options_);
    const auto envoyes = std::find_if(liste.noms.begin(), liste.noms.end(), workflow::EstDossierDesEnvoyes);
    // Stops the test here if no folder qualifies, since the end iterator is dereferenced on the
    // next line.
    ASSERT_NE(envoyes, liste.noms.end());
    const workflow::CompteImap compte = Compte(*envoyes);
    const auto copie = workflow::TelechargeDossier(compte, "secret-de-test", options_);
    EXPECT_EQ(copie.issue, IssueCollecte::Complete);
    // The copy is expected to hold one message fewer than the fixture folder has entries. A file
    // added to that folder has to keep this true.
    EXPECT_EQ(MessagesCopies("Sent"), NombreDeFichiers(test::Fixture("workflow/interroges/envoyes")) - 1);

    // The search reads the downloaded copy, not the server, so the download must come first and
    // its dossierDonnees tells where to look.
    const workflow::SourceCopieLocale source(workflow::CopieLocale(copie.dossierDonnees, compte), compte.dossier);
    const auto recherche = workflow::QuestionnairesEnvoyes(source, "Toulouse 02");
    // The checks below index the first two results, so a wrong count has to end the test at this
    // point.
    ASSERT_EQ(recherche.trouves.size(), 3u);
    EXPECT_EQ(recherche.trouves[0].objet, "Questionnaire de juin");
    EXPECT_EQ(recherche.trouves[0].interroges.adresses.size(), 5u);
    EXPECT_EQ(recherche.trouves[1].objet, "S\xc3\xa9jour Toulouse 02");
    EXPECT_EQ(NombreDeFichiers(corrigible_), 0u);

    const std::string flags
        = Commande("curl -s --cacert " + options_.autorite + " -u jeanne:secret-de-test 'imaps://localhost:"
            + std::to_string(serveur_.imaps) + "/Sent' -X 'UID FETCH 1:* FLAGS'");
    EXPECT_NE(flags.find("FETCH"), std::string::npos) << flags;
    EXPECT_EQ(flags.find("\\Seen"), std::string::npos) << flags;
}

TEST_F(ServeurImap, FetchesOnlyNewMessagesAndNothingWhenNothingIsNew)
{
    // Gets one entry per download that ran to its end, which shows how many messages each
    // collection really asked for.
    std::vector<std::size_t> totaux;
    const auto progression = [&](std::size_t faits, std::size_t total) {
        if (faits == total)
            totaux.push_back(total);
        return true;
    };
    EXPECT_EQ(Collecte(Compte("Ajouts"), progression).issue, IssueCollecte::Complete);
    // Written straight into the Maildir's new folder, where a delivery would put it, so the server
    // finds it at the next collection.
    test::EcritOctets(serveur_.dossier + "/courrier/jeanne/Ajouts/new/2000000000.nouveau",
        "From: zoe@exemple.fr\r\n\r\nNotre ref -|Toulouse 02|-\r\nChoix -|4|-\r\n");
    // A file written by root would belong to root; it is handed to the server's user along with
    // the rest of the mailbox.
    if (::getuid() == 0)
        Commande("chown -R dovecot:dovecot " + serveur_.dossier + "/courrier/jeanne/Ajouts");
    EXPECT_EQ(Collecte(Compte("Ajouts"), progression).issue, IssueCollecte::Complete);
    EXPECT_EQ(Collecte(Compte("Ajouts"), progression).issue, IssueCollecte::Complete);
    // Three collections but two entries: 3 messages at first, then the 1 added, then no completed
    // progress at all. A report of 0 out of 0 in the last run would add a third entry and fail.
    EXPECT_EQ(totaux, (std::vector<std::size_t>{3, 1}));
    EXPECT_EQ(MessagesCopies("Ajouts"), 4u);
    EXPECT_TRUE(fs::exists(corrigible_ + "/Toulouse 02/zoe@exemple.fr.txt"));
}

TEST_F(ServeurImap, FetchesTheFolderAgainWhenItsUidValidityChanges)
{
    ASSERT_EQ(Collecte(Compte("Validite")).issue, IssueCollecte::Complete);
    // A new UIDVALIDITY tells a client that the UIDs it remembers no longer mean anything. doveadm
    // prints nothing when it succeeds, and since its errors are captured too, an empty string
    // means the change was made.
    ASSERT_EQ(Doveadm("mailbox update -u jeanne --uid-validity 77 Validite"), "");
    std::size_t total = 0;
    const auto resultat = Collecte(Compte("Validite"), [&](std::size_t, std::size_t tous) {
        total = tous;
        return true;
    });
    EXPECT_EQ(resultat.issue, IssueCollecte::Complete);
    // All 3 messages are announced again although a copy of each was already there, because the
    // old UIDs cannot be matched with the new ones.
    EXPECT_EQ(total, 3u);
    EXPECT_EQ(MessagesCopies("Validite"), 3u);
    // The earlier copy is kept aside, under its UIDVALIDITY, in the folder's
    // own place.
    std::size_t misDeCote = 0;
    // Adds up the messages of every copy set aside. If the folder is missing, the iterator throws
    // and the test fails.
    for (const auto& entree :
        fs::directory_iterator(fs::path(DossierCopie("Validite")).parent_path() / "mises-de-cote"))
        misDeCote += NombreDeFichiers((entree.path() / "cur").string());
    EXPECT_EQ(misDeCote, 3u);
}

TEST_F(ServeurImap, CancelKeepsCompleteMessagesAndTheNextCollectionFinishes)
{
    // Stopped as the tenth message arrives, well within the first batch.
    const auto annule = Collecte(Compte("Volume"), [](std::size_t faits, std::size_t) { return faits < 10; });
    EXPECT_EQ(annule.issue, IssueCollecte::Partielle);
    const std::size_t gardes = MessagesCopies("Volume");
    // The callback returns true for 1 to 9 and false at 10. The tenth message has already arrived
    // whole by then, so it is kept: 10 and not 9.
    EXPECT_EQ(gardes, 10u);
    EXPECT_NE(
        std::find(annule.lignes.begin(), annule.lignes.end(), workflow::messages::TelechargementInterrompu(10, 600)),
        annule.lignes.end());
    // What arrived whole is filed.
    EXPECT_EQ(NombreDeFichiers(corrigible_ + "/Volume"), gardes);

    // Receives the total announced by the second run, which counts what is still to download and
    // not the whole folder: 600 - 10 = 590.
    std::size_t reste = 0;
    const auto reprise = Collecte(Compte("Volume"), [&](std::size_t, std::size_t total) {
        reste = total;
        return true;
    });
    EXPECT_EQ(reprise.issue, IssueCollecte::Complete);
    EXPECT_EQ(reste, 600u - gardes);
    EXPECT_EQ(MessagesCopies("Volume"), 600u);
    EXPECT_EQ(NombreDeFichiers(corrigible_ + "/Volume"), 600u);
}

TEST_F(ServeurImap, ServerStoppedMidDownloadLeavesOnlyCompleteMessages)
{
    // This test stops its server, so it has one of its own; stopping the main one would break the
    // tests that follow.
    const Serveur coupure = LeServeur("coupure");
    // SetUp checked the main server only, so this one needs its own check.
    ASSERT_NE(coupure.imaps, 0u);
    options_.autorite = coupure.dossier + "/autorite.crt";
    workflow::CompteImap compte{"localhost", coupure.imaps, true, "jeanne", "Volume", {}};
    const auto resultat
        = workflow::CollecteServeur(compte, "secret-de-test", corrigible_, options_, [&](std::size_t, std::size_t) {
              // Commande returns once the script has closed its output, so the download goes on
              // after the stop was carried out. Later progress calls run the script again.
              Commande(std::string(TALVORIN_SCRIPT_DOVECOT) + " arrete " + coupure.dossier);
              return true;
          });
    EXPECT_EQ(resultat.issue, IssueCollecte::Partielle);
    // Stopped, the server either cuts the connection or ends the demand
    // without the rest: either way it is said first.
    ASSERT_GE(resultat.lignes.size(), 2u);
    EXPECT_EQ(resultat.lignes.front(), Debut(compte));
    const std::string& premiere = resultat.lignes[1];
    EXPECT_TRUE(premiere == workflow::messages::ConnexionCoupee("localhost")
        || premiere.starts_with("Le serveur \xc2\xab localhost \xc2\xbb n'a pas envoy\xc3\xa9 "))
        << premiere;
    // The port of this server is given because the local copy is filed under it; the default would
    // look in the main server's copy.
    const std::size_t gardes = NombreDeFichiers(DossierCopie("Volume", coupure.imaps));
    EXPECT_GT(gardes, 0u);
    // Between 1 and 599 messages proves that the stop fell in the middle. The exact number depends
    // on what was already on its way.
    EXPECT_LT(gardes, 600u);
    // Every message kept is whole, and filed.
    EXPECT_EQ(NombreDeFichiers(corrigible_ + "/Volume"), gardes);
}

// A connection that must fail and the sentence expected for it. The account is a function because
// the ports are known only once the fixture has read them. The last two members have defaults, so
// most cases leave them out.
struct CasErreur {
    std::string nom;
    std::function<workflow::CompteImap(const Serveur&)> compte;
    std::string autorite;  // in the server's folder; empty for the system's only
    esd::EtatConnexion etat;
    // The server's own words as the sentence quotes them; empty where the connection fails before
    // the server gives a reason.
    std::string raison;
    std::string motDePasse = "secret-de-test";
    // Long enough for a loaded machine, but for the case that waits it out.
    std::chrono::seconds delai = std::chrono::seconds(20);
};

class ErreurDuServeur : public ServeurImap, public testing::WithParamInterface<CasErreur> {};

// Nothing collected, one sentence, and nothing written in the working folder.
TEST_P(ErreurDuServeur, StopsWithOneSentence)
{
    const CasErreur& cas = GetParam();
    ServeurMuet muet;
    workflow::CompteImap compte = cas.compte(serveur_);
    // Port 0 in a case stands for the silent server, whose port is not known before it is created
    // here.
    if (compte.port == 0)
        compte.port = muet.port();
    options_.autorite = cas.autorite.empty() ? std::string() : serveur_.dossier + "/" + cas.autorite;
    options_.delai = cas.delai;
    const auto resultat = workflow::CollecteServeur(compte, cas.motDePasse, corrigible_, options_);
    EXPECT_EQ(resultat.issue, IssueCollecte::Impossible);
    // The whole list is compared, so a further line, such as a count of messages, would fail as
    // surely as a wrong sentence.
    EXPECT_EQ(resultat.lignes,
        (std::vector<std::string>{Debut(compte),
            workflow::messages::ErreurConnexion(cas.etat, compte.hote, compte.port, cas.raison, cas.delai)}));
    EXPECT_EQ(NombreDeFichiers(corrigible_), 0u);
}

workflow::CompteImap SurLePort(const std::string& hote, unsigned port)
{
    return {hote, port, true, "jeanne", "INBOX", {}};
}

// Each case departs from a working connection in one respect: the password, the authority file,
// the name, the port or the delay. The certificate cases reach the real server, so only the check
// of the certificate can stop them. Names under .invalid are reserved and do not resolve.
INSTANTIATE_TEST_SUITE_P(Cas, ErreurDuServeur,
    testing::Values(CasErreur{"WrongPassword", [](const Serveur& s) { return SurLePort("localhost", s.imaps); },
                        "autorite.crt", esd::EtatConnexion::IdentifiantsRefuses, "Authentication failed.", "mauvais"},
        CasErreur{"UntrustedAuthority", [](const Serveur& s) { return SurLePort("localhost", s.imaps); },
            "autre-autorite.crt", esd::EtatConnexion::CertificatNonReconnu, ""},
        CasErreur{"SystemAuthoritiesOnly", [](const Serveur& s) { return SurLePort("localhost", s.imaps); }, "",
            esd::EtatConnexion::CertificatNonReconnu, ""},
        CasErreur{"MissingAuthorityFile", [](const Serveur& s) { return SurLePort("localhost", s.imaps); },
            "absente.crt", esd::EtatConnexion::AutoriteIllisible, ""},
        CasErreur{"AuthorityFileThatIsNoCertificate", [](const Serveur& s) { return SurLePort("localhost", s.imaps); },
            "passwd", esd::EtatConnexion::AutoriteIllisible, ""},
        CasErreur{"CertificateForAnotherName", [](const Serveur& s) { return SurLePort("127.0.0.1", s.imaps); },
            "autorite.crt", esd::EtatConnexion::CertificatAutreNom, ""},
        CasErreur{"ServerWithoutStarttls",
            [](const Serveur& s) {
                // Built in place because SurLePort sets the TLS flag to true, and this case needs
                // it false to ask for STARTTLS.
                return workflow::CompteImap{"127.0.0.2", s.starttls, false, "jeanne", "INBOX", {}};
            },
            "autorite.crt", esd::EtatConnexion::ChiffrementImpossible, ""},
        CasErreur{"ConnectionRefused", [](const Serveur&) { return SurLePort("127.0.0.1", PortFerme()); },
            "autorite.crt", esd::EtatConnexion::Refusee, ""},
        CasErreur{"UnknownHost", [](const Serveur&) { return SurLePort("serveur.invalid", 993); }, "autorite.crt",
            esd::EtatConnexion::HoteInconnu, ""},
        CasErreur{"SilentServer", [](const Serveur&) { return SurLePort("127.0.0.1", 0); }, "autorite.crt",
            esd::EtatConnexion::Silence, "", "secret-de-test", std::chrono::seconds(2)}),
    test::NomDuCas<CasErreur>);

// "Annuler" while a server keeps silent stops the wait at once, not at the
// end of the delay, for the folder list and for the collection alike.
TEST_F(ServeurImap, UserStopsTheWaitForASilentServer)
{
    ServeurMuet muet;
    const workflow::CompteImap compte = SurLePort("127.0.0.1", muet.port());
    // Far longer than the 300 milliseconds after which the user gives up, so an interruption and
    // an expired delay cannot be confused.
    options_.delai = std::chrono::seconds(60);
    const std::string attendue = workflow::messages::ErreurConnexion(
        esd::EtatConnexion::Interrompue, compte.hote, compte.port, "", std::chrono::seconds(60));
    // The first round asks for the folder list, the second runs a collection. Both must end with
    // the same sentence, which the collection puts after its opening line.
    for (int essai = 0; essai < 2; ++essai) {
        const auto debut = std::chrono::steady_clock::now();
        // Stands in for the user: true for 300 milliseconds, then false. It refers to this round's
        // debut and so must be set anew in each round.
        options_.continuer = [&] { return std::chrono::steady_clock::now() - debut < std::chrono::milliseconds(300); };
        if (essai == 0) {
            EXPECT_EQ(workflow::ListeDossiersDuCompte(compte, "secret-de-test", options_).erreur, attendue);
        } else {
            const auto resultat = workflow::CollecteServeur(compte, "secret-de-test", corrigible_, options_);
            EXPECT_EQ(resultat.issue, IssueCollecte::Impossible);
            EXPECT_EQ(resultat.lignes, (std::vector<std::string>{Debut(compte), attendue}));
        }
    }
    EXPECT_EQ(NombreDeFichiers(corrigible_), 0u);
}

// The exit status of talvorin-cli and what it printed, standard error included.
std::pair<int, std::string> LanceCli(const std::string& arguments)
{
    std::string sortie;
    FILE* flux = ::popen((std::string(TALVORIN_CLI) + " " + arguments + " 2>&1").c_str(), "r");
    char bloc[4096];
    while (const std::size_t lus = std::fread(bloc, 1, sizeof bloc, flux))
        sortie.append(bloc, lus);
    const int statut = ::pclose(flux);
    // pclose gives a wait status, from which the exit code has to be extracted. -1 marks a run
    // that did not exit normally and cannot be mistaken for a code, as those go from 0 to 255.
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, sortie};
}

// The password comes from the environment here: no keyring is reachable.
TEST_F(ServeurImap, BatchToolCollectsAndExitsWithWhatHappened)
{
    ::setenv("XDG_DATA_HOME", (temporaire_ / "donnees").c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    // Here the accent is written as its percent-encoded UTF-8 bytes, not in the server's spelling.
    // The space at the end separates the address from the working folder that follows it.
    const std::string adresse = "imaps://jeanne@localhost:" + std::to_string(serveur_.imaps) + "/R%C3%A9ponses ";
    const std::string suite = " --ca " + options_.autorite + " " + adresse + corrigible_;

    ::setenv("TALVORIN_MOT_DE_PASSE", "mauvais", 1);
    const auto [refus, phrase] = LanceCli("collecter" + suite);
    EXPECT_EQ(refus, 1);
    EXPECT_NE(phrase.find("refuse l'utilisateur ou le mot de passe"), std::string::npos) << phrase;
    // The output must not repeat the password, even when it is the wrong one.
    EXPECT_EQ(phrase.find("mauvais"), std::string::npos) << phrase;

    ::setenv("TALVORIN_MOT_DE_PASSE", "secret-de-test", 1);
    const auto [statut, lignes] = LanceCli("collecter" + suite);
    EXPECT_EQ(statut, 0) << lignes;
    // The literal is cut after \xa9 because c is a hexadecimal digit: in one piece, the escape
    // would run on into "chargement".
    EXPECT_NE(lignes.find("T\xc3\xa9l\xc3\xa9"
                          "chargement : 3 / 3 messages ("),
        std::string::npos)
        << lignes;
    // Three messages are downloaded but two are collected: the download counts messages, this line
    // counts answers filed.
    EXPECT_NE(lignes.find("2 courriel(s) collect\xc3\xa9(s).\n"), std::string::npos) << lignes;

    // An incomplete command line exits with 2, while a collection that was tried or refused exits
    // with 1. A script can tell the two apart.
    EXPECT_EQ(LanceCli("collecter --ca" + std::string(" ") + adresse).first, 2);
    EXPECT_EQ(LanceCli("collecter imaps://localhost/INBOX " + corrigible_).first, 1);
}

// Dovecot answers "NO [SERVERBUG] Internal error occurred" for a folder it
// cannot read: the folder exists, and the server's words say what failed.
// On a server of its own: the folder it cannot read would trouble the
// other tests' listings and doveadm runs.
TEST_F(ServeurImap, AFolderTheServerCannotReadIsNotSaidMissing)
{
    const Serveur serveur = LeServeur("illisible");
    ASSERT_NE(serveur.imaps, 0u);
    const fs::path illisible = serveur.dossier + "/courrier/jeanne/Illisible";
    for (const char* sous : {"cur", "new", "tmp"})
        fs::create_directories(illisible / sous);
    // The folder still exists and is listed, but its messages cannot be read, which is what sets
    // this case apart from a missing folder.
    fs::permissions(illisible / "cur", fs::perms::none);
    options_.autorite = serveur.dossier + "/autorite.crt";
    const auto resultat = Collecte({"localhost", serveur.imaps, true, "jeanne", "Illisible", {}});
    // Removed before the checks, so that a failed assertion cannot leave the folder behind on the
    // server.
    fs::remove_all(illisible);
    EXPECT_EQ(resultat.issue, IssueCollecte::Impossible);
    ASSERT_EQ(resultat.lignes.size(), 2u);
    // Only the start is compared, as the server adds more after these words.
    EXPECT_TRUE(resultat.lignes[1].starts_with(
        "Le serveur \xc2\xab localhost \xc2\xbb a refus\xc3\xa9 la demande (\xc2\xab Internal error occurred."))
        << resultat.lignes[1];
}

TEST_F(ServeurImap, BatchToolTakesThePeopleAskedFromTheSentFolder)
{
    ::setenv("XDG_DATA_HOME", (temporaire_ / "donnees").c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    ::setenv("TALVORIN_MOT_DE_PASSE", "secret-de-test", 1);
    // The name contains a space, so the command lines below put it between single quotes for the
    // shell.
    const std::string reference = temporaire_ / "Toulouse 02";
    fs::create_directory(reference);
    // One of the five people asked has answered. The tool must then list the four others and
    // report 1 answer out of 5.
    test::EcritOctets(
        reference + "/Marie.txt", "From: Marie (marie.dupont@exemple.fr)\r\n\r\n-|Toulouse 02|- -|2|-\r\n");
    const std::string adresse = "imaps://jeanne@localhost:" + std::to_string(serveur_.imaps) + "/Sent";

    const auto [statut, sortie] = LanceCli("relance --ca " + options_.autorite + " '" + reference + "' " + adresse);
    EXPECT_EQ(statut, 0) << sortie;
    EXPECT_NE(sortie.find("\nzoe@exemple.fr\nluc@exemple.fr\nanne@exemple.fr\ncache@exemple.fr\n"), std::string::npos)
        << sortie;
    EXPECT_NE(sortie.find(workflow::messages::ReponsesSurInterroges(1, 5)), std::string::npos) << sortie;
    // The run also leaves a record in the reference folder, from which the questionnaire's subject
    // can be read back later.
    const auto gardee = workflow::InterrogesEnregistres(reference);
    ASSERT_TRUE(gardee);
    EXPECT_EQ(gardee->objet, "Questionnaire de juin");
    EXPECT_EQ(NombreDeFichiers(corrigible_), 0u);

    EXPECT_EQ(LanceCli("relance --ca '" + reference + "' " + adresse).first, 2);
    // The address becomes .../Sent/Absent, a folder the account does not have: the command line is
    // valid, so the status is 1 and not 2.
    EXPECT_EQ(LanceCli("relance --ca " + options_.autorite + " '" + reference + "' " + adresse + "/Absent").first, 1);
}

// Runs of talvorin-cli started together, and their exit status and output,
// standard error included.
std::vector<std::pair<int, std::string>> LanceCliEnMemeTemps(const std::vector<std::string>& lignes)
{
    // Every process is started before any output is read. Reading inside this loop would run them
    // one after the other and test nothing about collections at once.
    std::vector<FILE*> flux;
    for (const std::string& arguments : lignes)
        flux.push_back(::popen((std::string(TALVORIN_CLI) + " " + arguments + " 2>&1").c_str(), "r"));
    std::vector<std::pair<int, std::string>> resultats;
    // Results come back in the order of the command lines, whichever process ends first.
    for (FILE* un : flux) {
        std::string sortie;
        char bloc[4096];
        while (const std::size_t lus = std::fread(bloc, 1, sizeof bloc, un))
            sortie.append(bloc, lus);
        const int statut = ::pclose(un);
        resultats.emplace_back(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, sortie);
    }
    return resultats;
}

// Collections of one folder at once, for real, in processes of their own:
// they wait for each other, and each tells what truly happened.
TEST_F(ServeurImap, CollectionsRunAtOnceWaitForEachOther)
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    ::setenv("TALVORIN_MOT_DE_PASSE", "secret-de-test", 1);
    const std::string serveur = "imaps://jeanne@localhost:" + std::to_string(serveur_.imaps);
    // The data folder does not exist yet: each run creates it.
    ::setenv("XDG_DATA_HOME", (temporaire_ / "neuf").c_str(), 1);
    const std::string reponses
        = "collecter --ca " + options_.autorite + " " + serveur + "/R%C3%A9ponses " + corrigible_;
    // Each answer is filed by one run, which counts it; the others find it
    // in place, and none takes it for another reply.
    const auto classees = [](const std::string& sortie) {
        const std::size_t fin = sortie.find(" courriel(s) collect\xc3\xa9(s).");
        const std::size_t debut = fin == std::string::npos ? fin : sortie.rfind('\n', fin);
        return fin == std::string::npos ? -1 : std::atoi(sortie.c_str() + (debut == std::string::npos ? 0 : debut + 1));
    };
    int total = 0;
    for (const auto& [statut, sortie] : LanceCliEnMemeTemps({reponses, reponses, reponses, reponses})) {
        EXPECT_EQ(statut, 0) << sortie;
        EXPECT_GE(classees(sortie), 0) << sortie;
        EXPECT_EQ(sortie.find("supprimez"), std::string::npos) << sortie;
        total += classees(sortie);
    }
    // How the runs share the answers is left open: 2+0+0+0 and 1+1+0+0 are both right. A higher
    // sum would mean an answer counted twice, a lower one an answer nobody counted.
    EXPECT_EQ(total, 2);
    const std::string volume = "collecter --ca " + options_.autorite + " " + serveur + "/Volume " + corrigible_;
    total = 0;
    for (const auto& [statut, sortie] : LanceCliEnMemeTemps({volume, volume})) {
        EXPECT_EQ(statut, 0) << sortie;
        EXPECT_EQ(sortie.find("supprimez"), std::string::npos) << sortie;
        total += classees(sortie);
    }
    // Same rule on a folder large enough for the two runs to overlap. A run without its final
    // sentence would count as -1 and spoil the sum.
    EXPECT_EQ(total, 600);
    EXPECT_EQ(NombreDeFichiers(corrigible_ + "/Volume"), 600u);
}

TEST_F(ServeurImap, MissingFolderIsSaid)
{
    // Neither the folder nor its parent exists. The sentence must name the full path as the user
    // gave it, and differs from the one for a folder the server cannot read.
    const auto resultat = Collecte(Compte("Inexistant/Sous"));
    EXPECT_EQ(resultat.issue, IssueCollecte::Impossible);
    EXPECT_EQ(resultat.lignes,
        (std::vector<std::string>{
            Debut(Compte("Inexistant/Sous")), workflow::messages::DossierServeurAbsent("Inexistant/Sous")}));
}

}  // namespace
