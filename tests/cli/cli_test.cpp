// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "esd/erreur_systeme.h"
#include "parsing/message_mime.h"
#include "rapport/rapport_pdf.h"
#include "support/dossier_temporaire.h"
#include "support/sous_sanitiseur.h"
#include "workflow/depouillement.h"
#include "workflow/exportation.h"
#include "workflow/formats_export.h"
#include "workflow/interroges.h"
#include "workflow/messages_resultats.h"

namespace {

using test::SousSanitiseur;

// Runs the command-line program as a child process and compares its exit status, its two output
// streams and the files it leaves with what is expected. LanceProgramme turns an argument list
// into a shell command, captures the streams in temporary files and returns them in a Sortie;
// Lance does this for TALVORIN_CLI. Tests prepare mail or answers in temporary folders, run
// commands there and sometimes call the workflow library directly for a reference result.
// Workbooks are read back through a python script and PDFs through poppler tools. The statuses
// expected are 0 for success, 1 for failure, 2 for wrong usage and 3 for a partial collection.
struct Sortie {
    // The exit status, or -1 when the shell that ran the command did not exit normally, a value no
    // test expects.
    int statut;
    std::string sortie;
    std::string erreurs;
};

// Nothing is special to the shell between single quotes, so just the quote itself needs care: it
// closes the string, adds an escaped quote and opens a new string. l'an becomes 'l'\''an'. An
// empty argument becomes '' and so still counts as an argument, which the usage test relies on.
std::string Guillemets(const std::string& argument)
{
    std::string resultat = "'";
    for (const char c : argument)
        resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return resultat + "'";
}

Sortie LanceProgramme(const std::string& programme, const std::vector<std::string>& arguments)
{
    test::DossierTemporaire sorties;
    std::string commande = Guillemets(programme);
    for (const auto& argument : arguments)
        commande += " " + Guillemets(argument);
    // Reading standard input gives end of file at once, so a command that unexpectedly asks for
    // something cannot hang on the terminal running the tests.
    commande += " >" + Guillemets(sorties / "out") + " 2>" + Guillemets(sorties / "err") + " </dev/null";
    const int statut = std::system(commande.c_str());
    // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning just when
    // WIFEXITED is true. Both files are read here while sorties, the folder holding them, still
    // exists.
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, test::LitOctets(sorties / "out"),
        test::LitOctets(sorties / "err")};
}

Sortie Lance(const std::vector<std::string>& arguments)
{
    return LanceProgramme(TALVORIN_CLI, arguments);
}

// Several tests depend on what this folder holds: 1.eml gives Alice Martin's answer, 2.eml gives
// bob's, and 3.eml has no questionnaire field.
const std::string Courrier = test::Fixture("cli/courrier");

// The parts of a workbook but the one that records when it was made.
std::string PartiesDuClasseur(const std::string& fichier)
{
    const std::string commande
        = "python3 " + Guillemets(test::Fixture("support/parties_classeur.py")) + " " + Guillemets(fichier);
    FILE* flux = ::popen(commande.c_str(), "r");
    if (!flux)
        return "(python3 absent)";
    std::string parties;
    char tampon[4096];
    // Appends by the count read, so zero bytes are kept; the loop ends when fread returns 0, at
    // the end of the output or on an error.
    for (std::size_t lus; (lus = std::fread(tampon, 1, sizeof tampon, flux)) > 0;)
        parties.append(tampon, lus);
    ::pclose(flux);
    return parties;
}

TEST(Cli, CollectsPrintsTheLinesAndFilesTheAnswers)
{
    test::DossierTemporaire corrigible;
    const Sortie sortie = Lance({"collecter", Courrier, corrigible.chemin().string()});
    // A message without questionnaire fields is reported but is no failure: 3 read, 2 filed, 1
    // left aside still gives 0.
    EXPECT_EQ(sortie.statut, 0);
    // The same report as the window's: the message without answer is named.
    EXPECT_EQ(sortie.sortie,
        "Collecte du dossier « " + Courrier + " » dans « " + corrigible.chemin().string() + " » :\nDossier créé: \""
            + (corrigible / "Toulouse 02")
            + "\".\n2 courriel(s) collecté(s).\n"
              "« 3.eml » : aucun champ de questionnaire (-| … |-), message laissé de côté.\n"
              "Bilan : 3 messages lus : 2 réponses classées maintenant ; 1 laissé de côté.\n");
    EXPECT_TRUE(std::filesystem::exists(corrigible / "Toulouse 02/Alice Martin (alice@exemple.fr).txt"));
    EXPECT_TRUE(std::filesystem::exists(corrigible / "Toulouse 02/bob@exemple.fr.txt"));
}

// A mail program's inbox may be one mbox file (/var/mail/USER): it is
// collected as the window collects it.
TEST(Cli, CollectsOneMboxFile)
{
    test::DossierTemporaire dossier;
    // In an mbox file a line starting with "From " opens each message, and the blank line before
    // the second one closes the first. The "From:" header below it is what names the sender.
    test::EcritOctets(dossier / "Inbox",
        "From a@exemple.fr Tue Mar 10 18:42:07 2009\nFrom: a@exemple.fr\n\n-|Toulouse 02|- -|1|-\n\n"
        "From b@exemple.fr Tue Mar 10 18:43:07 2009\nFrom: b@exemple.fr\n\n-|Toulouse 02|- -|2|-\n");
    std::filesystem::create_directory(dossier / "corrigible");
    const Sortie sortie = Lance({"collecter", dossier / "Inbox", dossier / "corrigible"});
    EXPECT_EQ(sortie.statut, 0) << sortie.erreurs;
    // These senders give no display name, so the answer file is named by the address alone.
    EXPECT_TRUE(std::filesystem::exists(dossier / "corrigible/Toulouse 02/a@exemple.fr.txt"));
    EXPECT_TRUE(std::filesystem::exists(dossier / "corrigible/Toulouse 02/b@exemple.fr.txt"));
}

// Runs once for each entry of FormatsExport(), so a format added to that list is tested without
// touching this file.
class CliExport : public testing::TestWithParam<workflow::FormatExport> {};

TEST_P(CliExport, WritesWhatTheWindowsExportWrites)
{
    test::DossierTemporaire corrigible;
    ASSERT_EQ(Lance({"collecter", Courrier, corrigible.chemin().string()}).statut, 0);
    const std::string reference = corrigible / "Toulouse 02";
    // The command line knows a format by its index in the list, so the command and the direct call
    // below are given the same number.
    const int index = workflow::IndexFormat(GetParam().format);
    const Sortie sortie = Lance({"depouiller", reference, std::to_string(index), corrigible / "cli.out"});
    EXPECT_EQ(sortie.statut, 0);
    EXPECT_EQ(sortie.erreurs, "");
    // The tally's lines, as the window writes them.
    EXPECT_EQ(sortie.sortie, "Dépouillement de « " + reference + " » : 2 réponses dans le tableau.\n");

    workflow::TableauDepouillement tableau;
    workflow::Depouille(tableau, reference);
    // Writes the same answers through the library, in this process, beside the file the command
    // wrote; the two files are then compared.
    workflow::ExporteTableau(tableau, index, corrigible / "fenetre.out");
    const std::string cli = test::LitOctets(corrigible / "cli.out");
    const std::string fenetre = test::LitOctets(corrigible / "fenetre.out");
    // A workbook carries the second it was made in, and its compression
    // follows: the same table gives the same parts but that one.
    if (GetParam().format == workflow::Format::Xlsx) {
        const std::string parties = PartiesDuClasseur(corrigible / "cli.out");
        // Makes sure that a real sheet was read. If the script gave no output for either file, the
        // comparison below would find two equal empty strings.
        EXPECT_NE(parties.find("xl/worksheets/sheet1.xml"), std::string::npos) << parties;
        EXPECT_EQ(parties, PartiesDuClasseur(corrigible / "fenetre.out"));
    } else {
        EXPECT_EQ(cli, fenetre);
    }
    // There are two answers, so a table with no more than two lines would lack either an answer or
    // its heading, and equal files would prove little.
    EXPECT_GT(tableau.nbLignes(), 2);
}

// GoogleTest accepts just letters, digits and underscores in these names, and they must differ
// from one another; the format's index meets both conditions, unlike a label written for people.
INSTANTIATE_TEST_SUITE_P(Cli, CliExport,
    testing::ValuesIn(workflow::FormatsExport().begin(), workflow::FormatsExport().end()),
    [](const testing::TestParamInfo<workflow::FormatExport>& info) {
        return "Format" + std::to_string(workflow::IndexFormat(info.param.format));
    });

TEST(Cli, ReportsWhatCannotBeDone)
{
    test::DossierTemporaire dossier;
    const std::string absent = dossier / "absent";
    Sortie sortie = Lance({"collecter", absent, dossier.chemin().string()});
    EXPECT_EQ(sortie.statut, 1);
    EXPECT_EQ(sortie.erreurs, "Le dossier \"" + absent + "\" n'existe pas.\n");
    // The mail folder is a source: a wrong path must be reported, not created.
    EXPECT_FALSE(std::filesystem::exists(absent));

    const std::string csv = std::to_string(workflow::IndexFormat(workflow::Format::CsvPointVirgule));
    sortie = Lance({"depouiller", absent, csv, dossier / "t.csv"});
    EXPECT_EQ(sortie.statut, 1);
    EXPECT_EQ(sortie.erreurs, "Le dossier \"" + absent + "\" n'existe pas.\n");
    EXPECT_FALSE(std::filesystem::exists(dossier / "t.csv"));

    // The reference folder exists this time, but the folder meant to receive the output does not,
    // so the failure comes from writing the file.
    const std::string cible = dossier / "manquant/t.xml";
    sortie = Lance({"depouiller", dossier.chemin().string(),
        std::to_string(workflow::IndexFormat(workflow::Format::XmlUtf8)), cible});
    EXPECT_EQ(sortie.statut, 1);
    EXPECT_NE(sortie.erreurs.find("\"" + cible + "\""), std::string::npos) << sortie.erreurs;
    // The first line break is also the last character, so the error is a single line. On an empty
    // string both sides would be npos; the check above rules that case out.
    EXPECT_EQ(sortie.erreurs.find('\n'), sortie.erreurs.size() - 1);
}

// Scripts and schedulers tell a partial collection from a failed one by the
// exit status alone.
TEST(Cli, CollectionExitStatusSaysWhatWasDone)
{
    test::DossierTemporaire corrigible;
    // Created before the write permission is removed, since it could not be added afterwards. The
    // subfolder stays writable itself, so the refusal expected below is about the top folder.
    std::filesystem::create_directory(corrigible / "Toulouse 02");
    std::filesystem::permissions(
        corrigible.chemin(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    Sortie sortie = Lance({"collecter", Courrier, corrigible.chemin().string()});
    EXPECT_EQ(sortie.statut, 1);
    EXPECT_TRUE(sortie.erreurs.starts_with("Le dossier « Corrigible » ")) << sortie.erreurs;
    EXPECT_NE(sortie.erreurs.find("ne peut pas être modifié"), std::string::npos) << sortie.erreurs;
    // Given back before the next run, which would otherwise stop at the same refusal with status 1
    // instead of reaching the answers.
    std::filesystem::permissions(
        corrigible.chemin(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // A folder where an answer should go: that answer cannot be written.
    std::filesystem::create_directory(corrigible / "Toulouse 02/bob@exemple.fr.txt");
    sortie = Lance({"collecter", Courrier, corrigible.chemin().string()});
    // One answer can be filed and the other cannot, which is neither success (0) nor a collection
    // refused outright (1).
    EXPECT_EQ(sortie.statut, 3);
    EXPECT_TRUE(sortie.erreurs.starts_with("« 2.eml » : le fichier de réponse")) << sortie.erreurs;
    EXPECT_EQ(sortie.erreurs.find('\n'), sortie.erreurs.size() - 1);
    // The line sent to standard error also appears in the report on standard output, so a reader
    // of either stream learns of the failure.
    EXPECT_NE(sortie.sortie.find(sortie.erreurs), std::string::npos);

    std::filesystem::remove_all(corrigible / "Toulouse 02/bob@exemple.fr.txt");
    // Collects the same mail into the same folder again: with the obstacle gone, a partial
    // collection is completed by simply running the command once more.
    sortie = Lance({"collecter", Courrier, corrigible.chemin().string()});
    EXPECT_EQ(sortie.statut, 0);
    EXPECT_EQ(sortie.erreurs, "");
}

// Under a ceiling of address space, as `ulimit -v` sets, a message that does
// not fit in memory is told unreadable and the others are filed: running
// out of memory never ends the collection. The sanitizers' shadow memory
// does not fit under such a ceiling.
TEST(Cli, AMessageTooLargeForTheMemoryLeftIsToldUnreadable)
{
    if (SousSanitiseur)
        GTEST_SKIP() << "sanitizer build";
    test::DossierTemporaire courrier;
    test::DossierTemporaire corrigible;
    std::filesystem::copy_file(Courrier + "/1.eml", courrier / "1.eml");
    // A sparse file: a gibibyte to read, no room taken on the disk.
    test::EcritOctets(courrier / "0.eml", "");
    // Extends the empty file to 2^30 bytes, that is 1,073,741,824, which read back as zeros.
    std::filesystem::resize_file(courrier / "0.eml", std::uintmax_t{1} << 30);
    // `ulimit -v` counts in KiB: 786432 KiB is 768 MiB, less than the 1024 MiB of the message, so
    // it cannot be held whole. After the script, `sh -c` takes the next argument as $0 and the
    // others as "$@"; the program and its paths thus reach exec without a second round of quoting.
    const Sortie sortie = LanceProgramme("/bin/sh",
        {"-c", "ulimit -v 786432 && exec \"$0\" \"$@\"", TALVORIN_CLI, "collecter", courrier.chemin().string(),
            corrigible.chemin().string()});
    EXPECT_EQ(sortie.statut, 3) << sortie.erreurs;
    EXPECT_TRUE(sortie.erreurs.starts_with("« 0.eml » : message illisible en entier")) << sortie.erreurs;
    // The ordinary message is filed although the huge one beside it failed; this is what separates
    // status 3 from status 1.
    EXPECT_TRUE(std::filesystem::exists(corrigible / "Toulouse 02/Alice Martin (alice@exemple.fr).txt"));
}

// Answers wait for their names in files held open while the disk is flushed;
// past the handles the process may hold, under temporary names. A process
// allowed few handles, run as an ordinary user on a kernel that lets no
// such user link a file by its handle (it is linked through /proc then),
// files every answer whole and leaves no temporary file.
TEST(Cli, FilesEveryAnswerWithFewHandlesAsAnOrdinaryUser)
{
    test::DossierTemporaire dossier;
    const std::string courrier = dossier / "courrier";
    const std::string corrigible = dossier / "corrigible";
    std::filesystem::create_directories(courrier);
    std::filesystem::create_directories(corrigible);
    // More than the 1100 handles allowed below, so the answers cannot all wait in open files and
    // some must take the route of temporary names.
    constexpr int Messages = 1500;
    // The number goes into both the sender and the answer, so the check at the end can match the
    // name of a file with its content.
    for (int i = 0; i < Messages; ++i)
        test::EcritOctets(courrier + "/" + std::to_string(i) + ".eml",
            "From: r" + std::to_string(i) + "@exemple.fr\n\n-|Toulouse 02|- -|" + std::to_string(i) + "|-\n");
    std::string utilisateur;
    // Root is not held back by permissions and would not test the ordinary case, so the command
    // drops to user 65534. That user owns nothing here, hence the wider permissions on the two
    // folders. When the tests already run as an ordinary user, the prefix stays empty.
    if (::geteuid() == 0) {
        for (const auto& chemin : {dossier.chemin().string(), corrigible})
            std::filesystem::permissions(chemin, std::filesystem::perms::all);
        utilisateur = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // Here $0 is the wrapper TALVORIN_SANS_LIEN_PAR_HANDLE, which receives the program and its
    // arguments. The limit is set by the shell first and is inherited through each exec, including
    // the one made by setpriv.
    const Sortie sortie = LanceProgramme("/bin/sh",
        {"-c", "ulimit -n 1100 && exec " + utilisateur + "\"$0\" \"$@\"", TALVORIN_SANS_LIEN_PAR_HANDLE, TALVORIN_CLI,
            "collecter", courrier, corrigible});
    ASSERT_EQ(sortie.statut, 0) << sortie.erreurs;
    std::size_t fichiers = 0;
    for (const auto& entree : std::filesystem::directory_iterator(corrigible + "/Toulouse 02")) {
        ++fichiers;
        const std::string nom = entree.path().filename().string();
        // A temporary file left behind would fail this check of its name. It is an assertion
        // because the extraction of the number below counts on the "r" and the "@".
        ASSERT_TRUE(nom.starts_with("r") && nom.ends_with("@exemple.fr.txt")) << nom;
        const std::string numero = nom.substr(1, nom.find('@') - 1);
        // The messages were written with \n and the answers are filed with \r\n. Finding the
        // closing field with its line end shows that the answer was not cut short.
        EXPECT_NE(
            test::LitOctets(entree.path().string()).find("-|Toulouse 02|- -|" + numero + "|-\r\n"), std::string::npos)
            << nom;
    }
    // One file for each message: a lost answer would lower the count and an extra file would raise
    // it.
    EXPECT_EQ(fichiers, std::size_t{Messages});
}

// The tally runs in talvorin-cli itself; the mail commands run in the
// program installed for them, whose absence is told, not left to a shell.
TEST(Cli, TalliesAloneAndSaysWhenTheMailProgramIsMissing)
{
    // The copy is alone in its folder, so a companion program looked for beside it cannot be found
    // there.
    test::DossierTemporaire ailleurs;
    const std::string copie = ailleurs / "talvorin-cli";
    std::filesystem::copy_file(TALVORIN_CLI, copie);
    const Sortie depouillement
        = LanceProgramme(copie, {"depouiller", test::Fixture("cli/reponses"), "0", ailleurs / "t.csv"});
    EXPECT_EQ(depouillement.statut, 0) << depouillement.erreurs;
    EXPECT_TRUE(std::filesystem::exists(ailleurs / "t.csv"));

    const Sortie collecte = LanceProgramme(copie, {"collecter", Courrier, ailleurs.chemin().string()});
    EXPECT_EQ(collecte.statut, 1);
    EXPECT_EQ(collecte.sortie, "");
    // The path named starts with the folder of the copy, which shows that the mail program is
    // looked for relative to the running executable and not in the PATH. What lies between the
    // folder and the program's name is left open by the two checks.
    EXPECT_TRUE(collecte.erreurs.starts_with("Le programme « " + ailleurs.chemin().string() + "/")) << collecte.erreurs;
    EXPECT_TRUE(collecte.erreurs.ends_with("talvorin-cli-courrier », par lequel talvorin-cli collecte, relance et "
                                           "fait le rapport, n'a pas pu être lancé : "
        + esd::ExpliqueErreur(ENOENT) + " ; réinstallez Talvorin.\n"))
        << collecte.erreurs;
}

// The commands that reach a mail server check this computer's folder before
// they ask for a password, and say what is wrong as the others do.
TEST(Cli, ServerCommandsRefuseAMissingFolderOrWrongArgumentsBeforeAnyPassword)
{
    test::DossierTemporaire dossier;
    const std::string absent = dossier / "absent";
    // Port 1 of this computer stands for a server that should not be needed: the expected messages
    // concern the local folder or the arguments.
    const std::string adresse = "imaps://jeanne@127.0.0.1:1/Sent";
    // erreurs is compared as a beginning, so a usage case gives just its first lines. The third
    // case shows that `relance` wants the folder before the address: swapped, they are a usage
    // error (2), not a missing folder (1). The order of the fields matters to the structured
    // binding in the loop.
    const struct {
        const char* nom;
        std::vector<std::string> arguments;
        int statut;
        std::string erreurs;
    } cas[] = {
        {"collection", {"collecter", adresse, absent}, 1, "Le dossier \"" + absent + "\" n'existe pas.\n"},
        {"reminder", {"relance", absent, adresse}, 1, "Le dossier \"" + absent + "\" n'existe pas.\n"},
        {"reminder with the address first", {"relance", adresse, absent}, 2, "Usage :\n  talvorin-cli relance "},
        {"collection with an unknown option", {"collecter", "--x", adresse, absent}, 2,
            "Usage :\n  talvorin-cli collecter "},
    };
    for (const auto& [nom, arguments, statut, erreurs] : cas) {
        const Sortie sortie = Lance(arguments);
        EXPECT_EQ(sortie.statut, statut) << nom;
        EXPECT_TRUE(sortie.erreurs.starts_with(erreurs)) << nom << ": " << sortie.erreurs;
        EXPECT_EQ(sortie.sortie, "") << nom;
    }
}

TEST(Cli, SummaryExitStatus)
{
    EXPECT_EQ(Lance({"synthese", test::Fixture("cli/reponses")}).statut, 0);
    test::DossierTemporaire dossier;
    EXPECT_EQ(Lance({"synthese", dossier / "absent"}).statut, 1);
}

// A stranger's escape sequences would retitle the terminal and erase the
// report's lines, a control of direction would turn them around, and a name
// beginning with "-" would pass for an option.
TEST(Cli, EscapeSequencesOfAMessageReachNeitherNamesNorTheTerminal)
{
    test::DossierTemporaire dossier;
    std::filesystem::create_directory(dossier / "courrier");
    std::filesystem::create_directory(dossier / "corrigible");
    // The field holds a title change ended by BEL, a cursor move and line erasures; the answer
    // holds an erasure and U+202E, which reverses the direction of text. The literal is split
    // before "dolor" because d is a hexadecimal digit and would be taken into the \xae escape.
    test::EcritOctets(dossier / "courrier/1.eml",
        "From: -x@exemple.fr\r\nSubject: Re\r\n\r\n"
        "-|Sortie\x1b]0;pirate\x07\x1b[1A\x1b[2K 02|- -|oui\x1b[2K\xe2\x80\xae"
        "dolor|-\r\n");
    const Sortie collecte = Lance({"collecter", dossier / "courrier", dossier / "corrigible"});
    EXPECT_EQ(collecte.statut, 0);
    const std::string reference = dossier / "corrigible/Sortie ]0;pirate  [1A [2K 02";
    EXPECT_TRUE(std::filesystem::exists(reference + "/_x@exemple.fr.txt")) << collecte.sortie;

    const Sortie synthese = Lance({"synthese", reference});
    EXPECT_EQ(synthese.statut, 0);
    for (const std::string& affiche : {collecte.sortie, synthese.sortie}) {
        EXPECT_EQ(affiche.find_first_of("\x1b\x07"), std::string::npos) << affiche;
        EXPECT_EQ(affiche.find("\xe2\x80\xae"), std::string::npos) << affiche;
    }
    // In the summary, the answer's controls are spelled out as visible text, for example the four
    // characters \x1B, so the reader still sees that something was there.
    EXPECT_NE(synthese.sortie.find("oui\\x1B[2K\\xE2\\x80\\xAEdolor"), std::string::npos) << synthese.sortie;
}

TEST(Cli, WrongArgumentsShowTheUsage)
{
    // Formats are numbered from 0, so their count is the first number past the list.
    const std::string apres = std::to_string(workflow::FormatsExport().size());
    // Covers an empty command line, missing and surplus arguments, an unknown command, and format
    // numbers that are out of range, negative, empty or not digits throughout: "1x" must not pass
    // for 1.
    for (const auto& arguments :
        std::vector<std::vector<std::string>>{{}, {"collecter", "a"}, {"depouiller", "a", apres, "f"},
            {"depouiller", "a", "x", "f"}, {"depouiller", "a", "-1", "f"}, {"depouiller", "a", "1x", "f"},
            {"depouiller", "a", "", "f"}, {"synthese"}, {"synthese", "a", "b"}, {"relance", "a"}, {"rapport", "a"},
            {"rapport", "a", "b", "c"}, {"trier", "a", "b"}, {"--help", "en trop"}, {"--version", "en trop"}}) {
        const Sortie sortie = Lance(arguments);
        EXPECT_EQ(sortie.statut, 2);
        EXPECT_EQ(sortie.sortie, "");
        EXPECT_EQ(sortie.erreurs.rfind("Usage :", 0), 0u);
    }
    // Asked for, the usage goes to standard output with status 0; given as a reproach above, it
    // goes to standard error with status 2.
    const Sortie aide = Lance({"--help"});
    EXPECT_EQ(aide.statut, 0);
    EXPECT_EQ(aide.sortie.rfind("Usage :", 0), 0u);
    // Every format of the window's list, under its number.
    for (const workflow::FormatExport& format : workflow::FormatsExport()) {
        const std::string ligne
            = std::to_string(workflow::IndexFormat(format.format)) + "  " + std::string(format.libelle) + "\n";
        EXPECT_NE(aide.sortie.find(ligne), std::string::npos) << ligne;
    }
    EXPECT_EQ(aide.erreurs, "");
}

// Three answers to "Nombre", two of them read from more than a number, from
// a@x.fr, b@x.fr and c@x.fr.
void EcritReponsesApprochees(const test::DossierTemporaire& dossier)
{
    // The first two are both read as 2, so the numbers counted are 2, 2 and 3.
    const char* reponses[][2] = {{"a", "2 (peut-\xc3\xaatre 3)"}, {"b", "deux"}, {"c", "3"}};
    for (const auto& [qui, nombre] : reponses) {
        // Imitates a filed answer: the sender as "name (address)", a blank line, then fields
        // between -| and |-, with \r\n line ends.
        test::EcritOctets(dossier / (std::string(qui) + ".txt"),
            "From: " + std::string(qui) + " (" + qui + "@x.fr)\r\n\r\nQuestionnaire -|T02|-\r\nNombre : -|" + nombre
                + "|-\r\n");
    }
}

TEST(Cli, SummaryAndWorkbookCountNumbersReadWithWordsAlike)
{
    test::DossierTemporaire dossier;
    EcritReponsesApprochees(dossier);
    const Sortie synthese = Lance({"synthese", dossier.chemin().string()});
    EXPECT_EQ(synthese.statut, 0);
    // The columns hold 3 answers, the sum 2 + 2 + 3 = 7, the mean 7 / 3 = 2,33 with a decimal
    // comma, the smallest 2 and the largest 3.
    EXPECT_NE(
        synthese.sortie.find("\nNombre                    3      7     2,33        2        3\n"), std::string::npos)
        << synthese.sortie;
    // A number taken from a longer text is counted but also listed for checking, with its author,
    // the full text and the value retained.
    EXPECT_NE(synthese.sortie.find("  " + workflow::messages::AVerifier("a (a@x.fr)", "2 (peut-\xc3\xaatre 3)", "2")),
        std::string::npos)
        << synthese.sortie;

    // The workbook is asked for by its literal number, so this test also needs it to keep place 4
    // in the list of formats.
    const std::string classeur = dossier / "t.xlsx";
    ASSERT_EQ(Lance({"depouiller", dossier.chemin().string(), "4", classeur}).statut, 0);
    // The sum of the summary sheet is the summary's, not a formula that
    // would leave out the answers written with words.
    const std::string parties = PartiesDuClasseur(classeur);
    EXPECT_NE(parties.find("<c r=\"C2\"><v>7</v></c>"), std::string::npos) << parties;
    EXPECT_EQ(parties.find("SUM("), std::string::npos);
}

// A question of numbers one answer of which is none: the summary, the
// workbook's summary sheet and the report give the sum of the others and
// name the one left out.
TEST(Cli, AnswerThatIsNoNumberIsLeftOutAndNamedEverywhere)
{
    test::DossierTemporaire dossier;
    const char* reponses[][2] = {{"a", "2"}, {"b", "3?"}, {"c", "4"}};
    for (const auto& [qui, nombre] : reponses) {
        test::EcritOctets(dossier / (std::string(qui) + ".txt"),
            "From: " + std::string(qui) + " (" + qui + "@x.fr)\r\n\r\nQuestionnaire -|T02|-\r\nNombre : -|" + nombre
                + "|-\r\n");
    }
    const Sortie synthese = Lance({"synthese", dossier.chemin().string()});
    EXPECT_EQ(synthese.statut, 0);
    // The first 3 counts the answers given, "3?" included. The other figures use 2 and 4 alone:
    // sum 6, mean 6 / 2 = 3, smallest 2, largest 4.
    EXPECT_NE(synthese.sortie.find("\nNombre           3      6        3        2        4\n"), std::string::npos)
        << synthese.sortie;
    EXPECT_NE(synthese.sortie.find("\n  " + workflow::messages::HorsDesChiffres(1) + "\n  "
                  + workflow::messages::NonComptee("b (b@x.fr)", "3?") + "\n"),
        std::string::npos)
        << synthese.sortie;

    const std::string classeur = dossier / "t.xlsx";
    ASSERT_EQ(Lance({"depouiller", dossier.chemin().string(), "4", classeur}).statut, 0);
    // The formulas leave out the answer written as text, as the summary does.
    const std::string parties = PartiesDuClasseur(classeur);
    // The range D2:D4 spans the three answers; SUM skips text cells, so "3?" stored as text adds
    // nothing and the value saved with the formula is 6. The last literal is split because the e
    // after \xa9 would be read as a hexadecimal digit.
    for (const char* cellule : {"<c r=\"C2\"><f>SUM(Tableau!$D$2:$D$4)</f><v>6</v></c>", "<c r=\"I2\"><v>1</v></c>",
             ">3?</t>", ">b (b@x.fr)</t>",
             ">Non compt\xc3\xa9"
             "es</t>"})
        EXPECT_NE(parties.find(cellule), std::string::npos) << cellule << "\n" << parties;
}

TEST(Cli, ReminderListsWhoWasAskedAndHasNotAnswered)
{
    test::DossierTemporaire dossier;
    EcritReponsesApprochees(dossier);
    test::EcritOctets(dossier / "liste.txt", "A@x.fr; e@x.fr\r\nPaul <d@x.fr>, c@X.fr\r\nsans adresse\r\n");
    const Sortie sortie = Lance({"relance", dossier.chemin().string(), dossier / "liste.txt"});
    EXPECT_EQ(sortie.statut, 0);
    // Four people were asked, a, e, d and c; a and c answered, so e and d remain, in the order of
    // the list. Standard output carries just these addresses, ready for another program, while the
    // remarks go to standard error.
    EXPECT_EQ(sortie.sortie, "e@x.fr\nd@x.fr\n");
    // The third line has no address and is reported without stopping the command; b answered
    // without being on the list; and 2 of the 4 people asked have answered.
    EXPECT_EQ(sortie.erreurs,
        workflow::messages::LigneIllisible(3, workflow::messages::SansAdresse("sans adresse")) + "\n"
            + workflow::messages::HorsListe("b (b@x.fr)") + "\n" + workflow::messages::ReponsesSurInterroges(2, 4)
            + "\n");
    // Kept for the reference, beside its answers.
    const auto gardee = workflow::InterrogesEnregistres(dossier.chemin().string());
    ASSERT_TRUE(gardee);
    EXPECT_EQ(gardee->adresses.size(), 4u);

    // One unreadable line is tolerated above, but a list that yields no address at all is a
    // failure.
    test::EcritOctets(dossier / "vide.txt", "personne\r\n");
    EXPECT_EQ(Lance({"relance", dossier.chemin().string(), dossier / "vide.txt"}).statut, 1);
    EXPECT_EQ(Lance({"relance", dossier / "absent", dossier / "liste.txt"}).statut, 1);
}

TEST(Cli, ReminderTakesThePeopleAskedFromTheLatestQuestionnaireOfAMailFolder)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "Marie.txt", "From: Marie (marie.dupont@exemple.fr)\r\n\r\n-|Toulouse 02|- -|2|-\r\n");
    const std::string envoyes = test::Fixture("workflow/interroges/envoyes");
    const Sortie sortie = Lance({"relance", dossier.chemin().string(), envoyes});
    EXPECT_EQ(sortie.statut, 0) << sortie.erreurs;
    // Five people were asked and Marie has answered, so four addresses are left.
    EXPECT_EQ(sortie.sortie, "zoe@exemple.fr\nluc@exemple.fr\nanne@exemple.fr\ncache@exemple.fr\n");
    // The expected date goes through the program's own parser, so the message below is built with
    // the same displayed form.
    const auto date = parsing::LisDateMessage("Tue, 14 May 2024 10:32:00 +0200");
    ASSERT_TRUE(date);
    EXPECT_EQ(sortie.erreurs,
        workflow::messages::QuestionnaireChoisi("Questionnaire de juin", date->affichee, 5) + "\n"
            + workflow::messages::ReponsesSurInterroges(1, 5) + "\n");
    const auto gardee = workflow::InterrogesEnregistres(dossier.chemin().string());
    ASSERT_TRUE(gardee);
    EXPECT_EQ(gardee->objet, "Questionnaire de juin");

    // A folder where nothing looks like this questionnaire changes nothing.
    test::DossierTemporaire autre;
    // The same folder of sent mail is used, but this answer belongs to another reference, "Lyon
    // 03", for which no questionnaire was sent.
    test::EcritOctets(autre / "Marie.txt", "From: Marie (marie.dupont@exemple.fr)\r\n\r\n-|Lyon 03|- -|2|-\r\n");
    const Sortie aucun = Lance({"relance", autre.chemin().string(), envoyes});
    EXPECT_EQ(aucun.statut, 1);
    EXPECT_EQ(aucun.sortie, "");
    EXPECT_EQ(aucun.erreurs, workflow::messages::AucunQuestionnaireEnvoye(envoyes, "Lyon 03") + "\n");
    // The failed command must not record a list of people asked, since later commands would take
    // it as the basis of their count.
    EXPECT_FALSE(workflow::InterrogesEnregistres(autre.chemin().string()));
}

// The output of a command, or nothing when it cannot run.
std::optional<std::string> SortieDe(const std::string& commande)
{
    FILE* flux = ::popen((commande + " 2>/dev/null").c_str(), "r");
    if (!flux)
        return std::nullopt;
    std::string sortie;
    char tampon[65536];
    for (std::size_t lus; (lus = std::fread(tampon, 1, sizeof tampon, flux)) > 0;)
        sortie.append(tampon, lus);
    // popen succeeds as soon as its shell starts, so a missing tool shows up here instead, as the
    // shell's non-zero status. Callers then get nothing and can skip their checks.
    if (::pclose(flux) != 0)
        return std::nullopt;
    return sortie;
}

// The pixels of a binary PPM image (P6, 8 bits) that have the colour given.
std::size_t PixelsDeCouleur(const std::string& ppm, unsigned couleur)
{
    int largeur = 0;
    int hauteur = 0;
    int maximum = 0;
    int entete = 0;
    // The spaces of the format match line breaks too. %n stores how many characters were read and
    // does not count in the return value, so three numbers make 3. A maximum of 255 means one byte
    // per component.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &largeur, &hauteur, &maximum, &entete) != 3 || maximum != 255)
        return 0;
    // A single blank separates the header from the pixels. In "P6\n2 1\n255\n", entete is 10 and
    // the pixels start at position 11.
    const std::string_view pixels = std::string_view(ppm).substr(static_cast<std::size_t>(entete) + 1);
    std::size_t nombre = 0;
    // Stops before an incomplete group of three bytes, so a truncated image is not read past its
    // end.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        // Goes through unsigned char because a negative char would set the upper bits. The bytes
        // 12, 34, 56 in hexadecimal give 0x123456.
        const unsigned rgb = static_cast<unsigned char>(pixels[i]) << 16
            | static_cast<unsigned char>(pixels[i + 1]) << 8 | static_cast<unsigned char>(pixels[i + 2]);
        nombre += rgb == couleur;
    }
    return nombre;
}

// Ctrl-C at the password prompt gives the terminal its echo back: no shell
// does it by itself.
TEST(Cli, CtrlCAtThePasswordPromptLeavesTheTerminalEchoing)
{
    test::DossierTemporaire dossier;
    // A script drives the program here because Lance gives it /dev/null for standard input, and
    // this test concerns the state of a real terminal.
    const auto terminal = SortieDe("python3 " + test::Fixture("cli/interrompt-invite.py") + " " + TALVORIN_CLI + " "
        + Guillemets(dossier.chemin().string()));
    ASSERT_TRUE(terminal);
    EXPECT_EQ(*terminal, "echo\n");
}

TEST(Cli, ReportIsAnA4PdfWithTheReferenceTheRateAndACharts)
{
    test::DossierTemporaire dossier;
    EcritReponsesApprochees(dossier);
    test::EcritOctets(dossier / "liste.txt", "a@x.fr, b@x.fr, c@x.fr, d@x.fr");
    // Records the people asked beside the answers; the report is given no list itself and takes
    // its "3 of 4" from there.
    ASSERT_EQ(Lance({"relance", dossier.chemin().string(), dossier / "liste.txt"}).statut, 0);
    const std::string pdf = dossier / "rapport.pdf";
    // As a nightly job runs it: no XDG_RUNTIME_DIR, and nothing to say.
    const Sortie sortie
        = LanceProgramme("env", {"-u", "XDG_RUNTIME_DIR", TALVORIN_CLI, "rapport", dossier.chemin().string(), pdf});
    ASSERT_EQ(sortie.statut, 0) << sortie.erreurs;
    EXPECT_EQ(sortie.sortie, "");
    EXPECT_EQ(sortie.erreurs, "");

    const auto texte = SortieDe("pdftotext -f 1 -l 1 " + Guillemets(pdf) + " -");
    // The first page is drawn at 40 dots per inch, about 331 by 468 pixels, which is enough to
    // find solid bars.
    const auto image = SortieDe("pdftoppm -f 1 -l 1 -r 40 " + Guillemets(pdf));
    const auto infos = SortieDe("pdfinfo " + Guillemets(pdf));
    // The reading tools are optional. The command's status and its silence have already been
    // checked by this point.
    if (!texte || !image || !infos)
        GTEST_SKIP() << "poppler-utils absent";
    EXPECT_NE(texte->find(workflow::messages::TitreRapport("T02")), std::string::npos) << *texte;
    EXPECT_NE(texte->find(workflow::messages::ReponsesSurInterroges(3, 4)), std::string::npos) << *texte;
    EXPECT_NE(texte->find("2 (peut-\xc3\xaatre 3)"), std::string::npos) << *texte;
    // A4 is 210 by 297 mm, which is 595 by 842 points at 72 points to the inch.
    EXPECT_NE(infos->find("595 x 842 pts (A4)"), std::string::npos) << *infos;
    // The bars of the chart, in their colour.
    EXPECT_GT(PixelsDeCouleur(*image, rapport::CouleurBarres), 100u);
}

// Addresses only when asked, but for who has not answered, whom the list of
// people asked knows by address alone; every page numbered.
TEST(Cli, ReportNamesRespondentsWithoutAddressesUnlessAskedAndWhoHasNotAnswered)
{
    test::DossierTemporaire dossier;
    EcritReponsesApprochees(dossier);
    // Adds 150 respondents with distinct remarks, enough to spread the report over several pages
    // for the check of page numbers.
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(i);
        test::EcritOctets(dossier / ("e" + n + ".txt"),
            "From: Eve " + n + " (e" + n
                + "@x.fr)\r\n\r\nQuestionnaire -|T02|-\r\nNombre : -|1|-\r\nRemarque : -|remarque " + n + "|-\r\n");
    }
    // a, b and c have answered, d and f have not, so two people must be listed as missing. The
    // Eves answered without being on the list.
    test::EcritOctets(dossier / "liste.txt", "a@x.fr, b@x.fr, c@x.fr, d@x.fr, f@x.fr");
    ASSERT_EQ(Lance({"relance", dossier.chemin().string(), dossier / "liste.txt"}).statut, 0);
    const std::string sans = dossier / "sans.pdf";
    const std::string avec = dossier / "avec.pdf";
    ASSERT_EQ(Lance({"rapport", dossier.chemin().string(), sans}).statut, 0);
    ASSERT_EQ(Lance({"rapport", "--adresses", dossier.chemin().string(), avec}).statut, 0);
    const auto texteSans = SortieDe("pdftotext " + Guillemets(sans) + " -");
    const auto texteAvec = SortieDe("pdftotext " + Guillemets(avec) + " -");
    const auto infos = SortieDe("pdfinfo " + Guillemets(sans));
    if (!texteSans || !texteAvec || !infos)
        GTEST_SKIP() << "poppler-utils absent";
    // (pdftotext gives the ligature of "vérifier" as one character.)
    EXPECT_NE(texteSans->find("\xc2\xab 2 (peut-\xc3\xaatre 3) \xc2\xbb compt\xc3\xa9 2 (a)\n"), std::string::npos)
        << *texteSans;
    // The same remark is looked for in both reports, which differ just by the option: the name
    // alone here, the name and address below.
    EXPECT_NE(texteSans->find("Eve 7 : remarque 7"), std::string::npos) << *texteSans;
    EXPECT_NE(texteAvec->find("Eve 7 (e7@x.fr) : remarque 7"), std::string::npos) << *texteAvec;
    for (const std::string* texte : {&*texteSans, &*texteAvec}) {
        EXPECT_NE(texte->find(workflow::messages::TitreSansReponse(2) + "\nd@x.fr\nf@x.fr\n"), std::string::npos)
            << *texte;
    }
    // Only those two addresses, without --adresses.
    std::size_t arobases = 0;
    for (const char c : *texteSans)
        arobases += c == '@';
    EXPECT_EQ(arobases, 2u) << *texteSans;

    const std::size_t lignePages = infos->find("Pages:");
    ASSERT_NE(lignePages, std::string::npos) << *infos;
    // "Pages:" has 6 characters, and atoi skips the blanks that follow it.
    const int pages = std::atoi(infos->c_str() + lignePages + 6);
    // With a single page, the loop below would not show that the numbering carries on.
    ASSERT_GT(pages, 1);
    // Extracts one page at a time, so a number is found on the page it belongs to and not
    // elsewhere in the document.
    for (int page = 1; page <= pages; ++page) {
        const auto texte = SortieDe(
            "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Guillemets(sans) + " -");
        ASSERT_TRUE(texte);
        EXPECT_NE(texte->find(workflow::messages::NumeroDePage(page, pages)), std::string::npos) << *texte;
    }
}

// A control of direction in an answer would turn the report's text around.
TEST(Cli, ReportIgnoresControlsOfDirection)
{
    test::DossierTemporaire dossier;
    for (const char* qui : {"a", "b"})
        test::EcritOctets(dossier / (std::string(qui) + ".txt"),
            "From: " + std::string(qui)
                + "@x.fr\r\n\r\nQuestionnaire -|T02|-\r\nAvis : -|\xe2\x80\xae"
                  "dolor|-\r\n");
    const std::string pdf = dossier / "rapport.pdf";
    ASSERT_EQ(Lance({"rapport", dossier.chemin().string(), pdf}).statut, 0);
    const auto texte = SortieDe("pdftotext " + Guillemets(pdf) + " -");
    if (!texte)
        GTEST_SKIP() << "poppler-utils absent";
    EXPECT_NE(texte->find("dolor"), std::string::npos) << *texte;
    // Had the control been obeyed, "dolor" would be laid out backwards and could be extracted as
    // "rolod".
    EXPECT_EQ(texte->find("rolod"), std::string::npos) << *texte;
    EXPECT_EQ(texte->find("\xe2\x80\xae"), std::string::npos) << *texte;
}

TEST(Cli, ReportThatCannotBeWrittenLeavesNothing)
{
    test::DossierTemporaire dossier;
    EcritReponsesApprochees(dossier);
    const std::string cible = dossier / "manquant/r.pdf";
    const Sortie sortie = Lance({"rapport", dossier.chemin().string(), cible});
    EXPECT_EQ(sortie.statut, 1);
    EXPECT_NE(sortie.erreurs.find("\"" + cible + "\""), std::string::npos) << sortie.erreurs;
    // The command reports the missing folder and does not create it.
    EXPECT_FALSE(std::filesystem::exists(dossier / "manquant"));
    // Here the destination is writable and the reference is missing: no empty or partial PDF may
    // appear.
    EXPECT_EQ(Lance({"rapport", dossier / "absent", dossier / "r.pdf"}).statut, 1);
    EXPECT_FALSE(std::filesystem::exists(dossier / "r.pdf"));
}

TEST(Cli, VersionIsTheBuildVersion)
{
    const Sortie version = Lance({"--version"});
    EXPECT_EQ(version.statut, 0);
    // TALVORIN_VERSION is a string literal joined to its neighbours at compile time; the whole
    // output is compared, so an extra line would fail.
    EXPECT_EQ(version.sortie, "talvorin-cli " TALVORIN_VERSION "\n");
    EXPECT_EQ(version.erreurs, "");
}

}  // namespace
