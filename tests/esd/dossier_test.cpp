// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esd/debut_fichier.h"
#include "esd/dossier.h"
#include "esd/fichier.h"
#include "esd/nettoyage.h"
#include "esd/windows1252.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"

namespace fs = std::filesystem;

namespace {

// A temporary file of this program, as old as a killed run leaves it, or fresh.
void PlanteReste(const std::string& chemin, bool ancien = true)
{
    test::EcritOctets(chemin, "à moitié");
    if (!ancien)
        return;
    // The first entry is the access time, left as it is by UTIME_OMIT; the second sets the
    // modification time one hour back. A failed ASSERT leaves this helper but not the test that
    // called it.
    const timespec dates[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), dates, 0), 0);
}

TEST(NomBorne, ANameThatFitsIsKeptAsItIs)
{
    EXPECT_EQ(esd::NomBorne("Membre A (a@exemple.fr)", ".txt"), "Membre A (a@exemple.fr).txt");
    // 251 letters and ".txt" make 255 bytes, which still fit; the next test begins at 256.
    EXPECT_EQ(esd::NomBorne(std::string(251, 'a'), ".txt"), std::string(251, 'a') + ".txt");
    EXPECT_EQ(esd::NomBorne("", ""), "");
}

TEST(NomBorne, ALongNameIsShortenedReadablyStablyAndDistinctly)
{
    const struct {
        std::string nom;
        std::string extension;
    } cas[] = {
        {std::string(252, 'a'), ".txt"},
        {std::string(300, 'a'), ""},
        {std::string(1000, 'b') + "fin", ".txt"},
        // Two-byte letters across the cut: none is split.
        {"a" +
                [] {
                    // 200 letters of two bytes after one "a" make 401 bytes. Each letter starts at
                    // an odd offset, so a cut at an even one would split it.
                    std::string e;
                    for (int i = 0; i < 200; ++i)
                        e += "é";
                    return e;
                }(),
            ".txt"},
    };
    for (const auto& [nom, extension] : cas) {
        const std::string borne = esd::NomBorne(nom, extension);
        EXPECT_LE(borne.size(), esd::OctetsParNom) << nom;
        // One byte may be missing, when the letter at the cut takes two bytes and there is room
        // for one.
        EXPECT_GE(borne.size(), esd::OctetsParNom - 1) << nom;
        EXPECT_TRUE(borne.ends_with(extension)) << borne;
        EXPECT_EQ(borne.substr(0, 200), nom.substr(0, 200));
        EXPECT_TRUE(esd::EstUtf8Valide(borne)) << borne;
        // The same input must give the same name, or a later run would not find the file written
        // by an earlier one.
        EXPECT_EQ(esd::NomBorne(nom, extension), borne);
        // Differing at the end only, beyond what is kept: still two names.
        EXPECT_NE(esd::NomBorne(nom + "x", extension), borne);
    }
}

TEST(Restes, OnlyAbandonedTemporaryFilesAreRemoved)
{
    test::DossierTemporaire racine;
    fs::create_directory(racine / "Toulouse 02");
    PlanteReste(racine / ".talvorin-Abandn");
    PlanteReste(racine / "Toulouse 02/.talvorin-Dedans");
    PlanteReste(racine / ".talvorin-Recent", false);
    PlanteReste(racine / ".talvorin-Tenu01");
    // Old as well, but nine characters follow the prefix where the others have six, so it is not
    // taken for a temporary file of the program.
    PlanteReste(racine / ".talvorin-trop-long");
    // Held by a program still writing it.
    const int tenu = ::open((racine / ".talvorin-Tenu01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(tenu, 0);
    // A flock belongs to the opening and not to the process, so another opening of the file in
    // this same test conflicts with it as one in another program would.
    ASSERT_EQ(::flock(tenu, LOCK_EX), 0);

    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    ASSERT_TRUE(dossier.ouvert());
    // Without an argument the sweep stays in the folder itself; with true, further down, it also
    // goes into the folders inside.
    dossier.oteRestes();
    EXPECT_FALSE(fs::exists(racine / ".talvorin-Abandn"));
    EXPECT_TRUE(fs::exists(racine / "Toulouse 02/.talvorin-Dedans"));
    EXPECT_TRUE(fs::exists(racine / ".talvorin-Recent"));
    EXPECT_TRUE(fs::exists(racine / ".talvorin-Tenu01"));
    EXPECT_TRUE(fs::exists(racine / ".talvorin-trop-long"));
    dossier.oteRestes(true);
    EXPECT_FALSE(fs::exists(racine / "Toulouse 02/.talvorin-Dedans"));
    ::close(tenu);
}

// A folder filled under a temporary name is a leftover once no program holds
// it and it is old: it goes with its files, whatever they are named.
TEST(Restes, AbandonedTemporaryFoldersAreRemovedWithTheirFiles)
{
    test::DossierTemporaire racine;
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    ASSERT_TRUE(dossier.ouvert());
    std::string rempli;
    const esd::Dossier enCours = dossier.dossierTemporaire(rempli, erreur);
    ASSERT_TRUE(enCours.ouvert()) << erreur;
    EXPECT_TRUE(esd::EstTemporaire(rempli)) << rempli;
    EXPECT_EQ(enCours.ecritSousSonNom("réponse", "a@exemple.fr.txt"), 0);
    EXPECT_EQ(enCours.ecritSousSonNom("autre", "a@exemple.fr.txt"), EEXIST);
    for (const std::string nom : {".talvorin-Abandn", ".talvorin-Recent"}) {
        fs::create_directory(racine / nom);
        test::EcritOctets(racine / nom + "/b@exemple.fr.txt", "réponse");
        PlanteReste(racine / nom + "/.talvorin-Dedans");
    }
    for (const std::string& nom : {std::string(".talvorin-Abandn"), rempli}) {
        const timespec dates[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (racine / nom).c_str(), dates, 0), 0);
    }
    dossier.oteRestes();
    EXPECT_FALSE(fs::exists(racine / ".talvorin-Abandn"));
    EXPECT_TRUE(fs::exists(racine / ".talvorin-Recent"));
    EXPECT_EQ(test::LitOctets(racine / rempli + "/a@exemple.fr.txt"), "réponse");
    dossier.oteDossierTemporaire(enCours, rempli);
    EXPECT_FALSE(fs::exists(racine / rempli));
}

TEST(Restes, AReplacementClearsItsFolderAndListingsNeverShowThem)
{
    test::DossierTemporaire racine;
    PlanteReste(racine / ".talvorin-Export");
    // Too recent for the sweep, unlike the file above it, so the listing has to leave it out by
    // its name.
    PlanteReste(racine / ".talvorin-Encore", false);
    // Writing an unrelated file in the folder is enough to clear the old remains there.
    ASSERT_EQ(esd::RemplaceFichier(racine / "tableau.csv", "a;b"), esd::ResultatEcriture::Ecrit);
    EXPECT_FALSE(fs::exists(racine / ".talvorin-Export"));
    EXPECT_EQ(esd::FichiersDuDossier(racine.chemin().string()), std::vector<std::string>{"tableau.csv"});
}

TEST(Dossier, AFolderInsideIsNeverReachedThroughALink)
{
    test::DossierTemporaire racine;
    fs::create_directory(racine / "ailleurs");
    // The target is a folder that exists under the same root, so the refusal can come from the
    // link alone.
    fs::create_directory_symlink(racine / "ailleurs", racine / "lien");
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    ASSERT_TRUE(dossier.ouvert());
    bool cree = false;
    EXPECT_FALSE(dossier.sousDossier("lien", cree, erreur).ouvert());
    EXPECT_EQ(erreur, ELOOP);
    // Names that lead up, or down more than one level, are refused too, and nothing is created for
    // them.
    for (const std::string nom : {"..", "a/b"}) {
        EXPECT_FALSE(dossier.sousDossier(nom, cree, erreur).ouvert()) << nom;
        EXPECT_FALSE(cree);
    }
    // cree tells whether this very call made the folder: true here, false when the same name is
    // opened again below.
    const esd::Dossier nouveau = dossier.sousDossier("Toulouse 02", cree, erreur);
    EXPECT_TRUE(nouveau.ouvert() && cree);
    EXPECT_TRUE(dossier.sousDossier("Toulouse 02", cree, erreur).ouvert());
    EXPECT_FALSE(cree);

    std::string temporaire;
    // An answer is written in two steps: the text goes under a temporary name, then nomme gives it
    // the final one. Both return 0 or an error number.
    ASSERT_EQ(nouveau.ecritTemporaire("réponse", temporaire), 0);
    EXPECT_TRUE(esd::EstTemporaire(temporaire)) << temporaire;
    EXPECT_EQ(nouveau.nomme(temporaire, "A.txt"), 0);
    ASSERT_EQ(nouveau.ecritTemporaire("autre", temporaire), 0);
    // Naming does not replace: the second text gets EEXIST and A.txt keeps the first.
    EXPECT_EQ(nouveau.nomme(temporaire, "A.txt"), EEXIST);
    EXPECT_EQ(test::LitOctets(racine / "Toulouse 02/A.txt"), "réponse");
    EXPECT_EQ(esd::FichiersDuDossier(racine / "Toulouse 02"), std::vector<std::string>{"A.txt"});
}

// An answer waits for its name without bearing any: none shows in the
// folder, it is compared as it is, and takes its name only where no entry
// bears it; one given up leaves nothing behind.
TEST(Dossier, AWaitingFileShowsNowhereAndTakesOnlyAFreeName)
{
    test::DossierTemporaire racine;
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    ASSERT_TRUE(dossier.ouvert());
    esd::FichierEnAttente premier;
    esd::FichierEnAttente second;
    esd::FichierEnAttente abandonne;
    ASSERT_EQ(dossier.ecritEnAttente("réponse", premier), 0);
    ASSERT_EQ(dossier.ecritEnAttente("autre", second), 0);
    ASSERT_EQ(dossier.ecritEnAttente("jamais nommée", abandonne), 0);
    EXPECT_TRUE(fs::is_empty(racine.chemin()));
    using C = esd::Dossier::Concordance;
    EXPECT_EQ(dossier.concorde(second, "autre", 0), C::Entiere);
    EXPECT_EQ(dossier.concorde(second, "autre chose", 5), C::Debut);
    EXPECT_EQ(dossier.nomme(premier, "A.txt"), 0);
    EXPECT_EQ(dossier.nomme(second, "A.txt"), EEXIST);
    dossier.abandonne(abandonne);
    EXPECT_FALSE(premier.ecrit() || second.ecrit() || abandonne.ecrit());
    EXPECT_EQ(test::LitOctets(racine / "A.txt"), "réponse");
    EXPECT_EQ(esd::FichiersDuDossier(racine.chemin().string()), std::vector<std::string>{"A.txt"});
}

// The tally reads every file it listed through the folder's handle, into one
// buffer kept from file to file.
TEST(Dossier, ReadsAFileWholeWhateverItsSizeInARoomKeptFromFileToFile)
{
    test::DossierTemporaire racine;
    const std::string grand = std::string(200'000, 'g') + "fin";
    const std::string plein(64 * 1024, 'p');
    const std::vector<std::pair<std::string, std::string>> fichiers{
        {"grand.txt", grand}, {"petit.txt", "abc"}, {"plein.txt", plein}, {"vide.txt", ""}};
    for (const auto& [nom, octets] : fichiers)
        test::EcritOctets(racine / nom, octets);
    fs::create_symlink(racine / "petit.txt", racine / "lien.txt");
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    ASSERT_TRUE(dossier.ouvert());
    std::string tampon;
    for (const auto& [nom, octets] : fichiers) {
        const auto taille = dossier.lisFichier(nom, tampon);
        ASSERT_TRUE(taille) << nom;
        EXPECT_EQ(std::string_view(tampon).substr(0, *taille), octets) << nom;
    }
    const auto taille = dossier.lisFichier("lien.txt", tampon);
    ASSERT_TRUE(taille);
    EXPECT_EQ(std::string_view(tampon).substr(0, *taille), "abc");
}

// A file system may give less than asked before a file's end, as network
// and FUSE ones do and as /proc does for kallsyms: the file is still read
// to its end.
TEST(Dossier, AFileGivenInShortReadsIsReadWhole)
{
    std::ifstream source("/proc/kallsyms", std::ios::binary);
    const std::string attendu((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    if (attendu.size() < 128 * 1024)
        GTEST_SKIP() << "no /proc/kallsyms larger than the first read";
    test::DossierTemporaire racine;
    fs::create_symlink("/proc/kallsyms", racine / "court.txt");
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    std::string tampon;
    const auto taille = dossier.lisFichier("court.txt", tampon);
    ASSERT_TRUE(taille);
    EXPECT_EQ(std::string_view(tampon).substr(0, *taille), attendu);
}

// What another program put under a listed name before it is read: a device
// is never read without end, and a FIFO without a writer never holds the
// reader.
TEST(Dossier, ReadsNoDeviceNorFolderAndNeverWaitsOnAFifo)
{
    test::DossierTemporaire racine;
    fs::create_symlink("/dev/zero", racine / "zero.txt");
    fs::create_directory(racine / "dossier.txt");
    ASSERT_EQ(::mkfifo((racine / "tube.txt").c_str(), 0600), 0);
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    std::string tampon;
    const std::vector<std::string> noms{"zero.txt", "dossier.txt", "absent.txt", std::string("a\0b", 3)};
    for (const std::string& nom : noms)
        EXPECT_FALSE(dossier.lisFichier(nom, tampon)) << nom;
    const auto tube = dossier.lisFichier("tube.txt", tampon);
    EXPECT_TRUE(!tube || *tube == 0);
}

// A FIFO put under a listed name by a writer that wrote a little and holds
// it open gives one short read, as a local file gives at its end: what it
// gave is no answer file.
TEST(Dossier, AFifoAWriterFilledIsNotReadAsAFile)
{
    test::DossierTemporaire racine;
    ASSERT_EQ(::mkfifo((racine / "tube.txt").c_str(), 0600), 0);
    const int ecrivain = ::open((racine / "tube.txt").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(ecrivain, 0);
    ASSERT_EQ(::write(ecrivain, "-|Oui|-\n", 8), 8);
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    std::string tampon;
    EXPECT_FALSE(dossier.lisFichier("tube.txt", tampon));
    ::close(ecrivain);
}

// What tells a mail store from one message: the first line, with what
// follows it in the room asked; never a wait on a pipe.
TEST(Dossier, TheBeginningOfAFileIsReadUpToTheRoomAsked)
{
    test::DossierTemporaire racine;
    test::EcritOctets(racine / "court", "From a\nb");
    test::EcritOctets(racine / "long", "From a\n" + std::string(10000, 'x'));
    ASSERT_EQ(::mkfifo((racine / "tube").c_str(), 0600), 0);
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    const auto debut = [&](const std::string& nom) {
        esd::Fichier fichier;
        return dossier.lisDebut(nom, 4096, fichier);
    };
    EXPECT_EQ(debut("court"), "From a\nb");
    EXPECT_EQ(debut("long"), "From a\n" + std::string(4089, 'x'));
    EXPECT_EQ(debut("tube"), "");
    // A writer that holds the pipe open and writes nothing holds no reader.
    const int ecrivain = ::open((racine / "tube").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(ecrivain, 0);
    EXPECT_FALSE(debut("tube"));
    ::close(ecrivain);
    EXPECT_FALSE(debut("absent"));
    // By its path, as a file chosen alone is read: only a regular file.
    EXPECT_EQ(esd::LisDebut(racine / "court", 4096), "From a\nb");
    EXPECT_FALSE(esd::LisDebut(racine / "tube", 4096));
}

// The file whose first line was read stays open to be read whole, from its
// start; what took a regular file's place after the listing is not read.
TEST(Dossier, TheFileWhoseBeginningWasReadIsKeptForItsReading)
{
    test::DossierTemporaire racine;
    test::EcritOctets(racine / "long", "From a\n" + std::string(10000, 'x'));
    ASSERT_EQ(::mkfifo((racine / "tube").c_str(), 0600), 0);
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    esd::Fichier fichier;
    EXPECT_EQ(dossier.lisDebut("long", 4096, fichier), "From a\n" + std::string(4089, 'x'));
    fs::remove(racine / "long");
    EXPECT_EQ(fichier.lisEntier(), "From a\n" + std::string(10000, 'x'));
    EXPECT_EQ(dossier.lisDebut("tube", 4096, fichier), "");
    ASSERT_TRUE(fichier.ouvert());
    EXPECT_FALSE(fichier.lisEntier());
    EXPECT_FALSE(dossier.lisDebut("absent", 4096, fichier));
    EXPECT_FALSE(fichier.ouvert());
}

struct CasDebut {
    const char* nom;
    std::string contenu;
    // The bytes each read gives at most, and where reading fails (npos:
    // nowhere).
    std::size_t morceau;
    std::size_t echec;
    std::optional<std::string> attendu;
};

class DebutParMorceaux : public testing::TestWithParam<CasDebut> {};

// A network or FUSE file system may give fewer bytes than asked before the
// end: the first line is waited for across such reads, within the room.
TEST_P(DebutParMorceaux, TheFirstLineIsWaitedForAcrossShortReads)
{
    const CasDebut& cas = GetParam();
    std::size_t lus = 0;
    const auto debut = esd::LisDebutPar(16, [&](char* tampon, std::size_t place) -> long {
        if (lus >= cas.echec)
            return -1;
        const std::size_t n = std::min({place, cas.morceau, cas.contenu.size() - lus});
        cas.contenu.copy(tampon, n, lus);
        lus += n;
        return static_cast<long>(n);
    });
    EXPECT_EQ(debut, cas.attendu);
}

constexpr std::size_t Jamais = std::string::npos;

INSTANTIATE_TEST_SUITE_P(Dossier, DebutParMorceaux,
    testing::Values(CasDebut{"OneByteAtATime", "From a 1\nSubject: x\n", 1, Jamais, "From a 1\n"},
        CasDebut{"LineEndInTheSecondPiece", "From a 1\nSubject: x\n", 5, Jamais, "From a 1\nS"},
        CasDebut{"ShorterThanTheRoomWithoutLineEnd", "From a 1", 3, Jamais, "From a 1"},
        CasDebut{"FirstLineLongerThanTheRoom", std::string(40, 'x'), 7, Jamais, std::string(16, 'x')},
        CasDebut{"Empty", "", 4, Jamais, ""},
        CasDebut{"FailsAfterAPiece", "From a 1\nSubject: x\n", 4, 4, std::nullopt}),
    test::NomDuCas<CasDebut>);

// What an answer file already in place is compared by: its first bytes, or
// all of them; anything but a regular file, a link or a pipe included,
// matches nothing and is never waited for.
TEST(Dossier, AFileIsComparedByItsBeginningOrWhole)
{
    test::DossierTemporaire racine;
    test::EcritOctets(racine / "f", "En-tête\r\n\r\nCorps");
    fs::create_symlink(racine / "f", racine / "lien");
    ASSERT_EQ(::mkfifo((racine / "tube").c_str(), 0600), 0);
    int erreur = 0;
    const esd::Dossier dossier = esd::Dossier::ouvre(racine.chemin().string(), erreur);
    ASSERT_TRUE(dossier.ouvert());
    using C = esd::Dossier::Concordance;
    const struct {
        const char* nom;
        std::string texte;
        std::size_t debut;
        C attendue;
    } cas[] = {
        {"f", "En-tête\r\n\r\nCorps", 12, C::Entiere},
        {"f", "En-tête\r\n\r\nCorpS", 12, C::Debut},
        {"f", "En-tête\r\n\r\nAutre corps", 12, C::Debut},
        {"f", "En-tête\r\n\r\n", 12, C::Debut},
        {"f", "En-tête différent\r\n\r\nCorps", 23, C::Aucune},
        {"f", "En-tête\r\n\r\nCorps et suite", 25, C::Aucune},
        {"lien", "En-tête\r\n\r\nCorps", 12, C::Aucune},
        {"tube", "", 0, C::Aucune},
        {"absent", "", 0, C::Aucune},
    };
    for (const auto& [nom, texte, debut, attendue] : cas)
        EXPECT_EQ(dossier.concorde(nom, texte, debut), attendue) << nom << " " << texte;
}

}  // namespace
