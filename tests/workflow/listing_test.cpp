// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <unicode/coll.h>

#include "support/dossier_temporaire.h"
#include "workflow/listing.h"

namespace {

using Noms = std::vector<std::string>;

struct CasMasque {
    const char* nom;
    const char* masque;
    bool correspond;
};

class MasqueTest : public testing::TestWithParam<CasMasque> {};

TEST_P(MasqueTest, MatchesTheWholeName)
{
    const CasMasque& cas = GetParam();
    EXPECT_EQ(workflow::CorrespondAuMasque(cas.nom, cas.masque), cas.correspond)
        << '"' << cas.nom << "\" against \"" << cas.masque << '"';
}

INSTANTIATE_TEST_SUITE_P(Masques, MasqueTest,
    testing::Values(CasMasque{"Alice.txt", "*.txt", true}, CasMasque{"B.TXT", "*.txt", true},
        CasMasque{"c.Txt", "*.TXT", true}, CasMasque{".txt", "*.txt", true}, CasMasque{"a.txt.bak", "*.txt", false},
        CasMasque{"txt", "*.txt", false}, CasMasque{"atxt", "*.txt", false}, CasMasque{"", "*", true},
        CasMasque{"n'importe quoi", "*", true}, CasMasque{"abc", "abc", true}, CasMasque{"abcd", "abc", false},
        CasMasque{"xabc", "abc", false}, CasMasque{"ab", "a*b*", true}, CasMasque{"aXbYc", "a*b*c", true},
        CasMasque{"acb", "a*b*c", false}, CasMasque{"aba", "a*a", true}, CasMasque{"a", "a*a", false},
        CasMasque{"ab", "a**b", true}, CasMasque{"\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9*.TXT", true},  // é matched exactly
        CasMasque{"\xc3\x89t\xc3\xa9.txt", "\xc3\xa9*.txt", false},  // É is not é
        CasMasque{"[a].txt", "[A]*", true}, CasMasque{"?.txt", "x.txt", false}),
    // The name and the mask, spelt in letters, digits and underscores.
    [](const testing::TestParamInfo<CasMasque>& info) {
        const auto ecrit = [](const std::string& texte) {
            std::string nom;
            for (const unsigned char c : texte)
                nom += std::isalnum(c) ? std::string(1, static_cast<char>(c))
                    : c == '*'         ? "Star"
                    : c >= 0x80        ? "U"
                                       : "_";
            return nom.empty() ? std::string("Empty") : nom;
        };
        return ecrit(info.param.nom) + "_Mask_" + ecrit(info.param.masque);
    });

TEST(Masque, ManyStarsOverALongNameDoNotBacktrack)
{
    const std::string nom(20000, 'a');
    std::string masque;
    for (int i = 0; i < 200; ++i)
        masque += "*a";
    EXPECT_TRUE(workflow::CorrespondAuMasque(nom, masque));
    EXPECT_FALSE(workflow::CorrespondAuMasque(nom, masque + "*b"));
    EXPECT_FALSE(workflow::CorrespondAuMasque(nom, masque + "b*"));
}

void Cree(const test::DossierTemporaire& dossier, const Noms& noms)
{
    for (const auto& nom : noms)
        test::EcritOctets(dossier / nom, "x");
}

TEST(Listing, SortsWithoutRegardToCaseInTheGivenLocale)
{
    test::DossierTemporaire dossier;
    Cree(dossier, {"b.txt", "A.TXT", "c.Txt", "B2.txt"});
    // en_US_POSIX is what ICU makes of the C locale.
    for (const char* locale : {"fr_FR", "en_US", "de_DE", "en_US_POSIX"})
        EXPECT_EQ(workflow::ListeDossier(dossier.chemin().string(), "*.txt", locale),
            (Noms{"A.TXT", "b.txt", "B2.txt", "c.Txt"}))
            << locale;
}

TEST(Listing, PlacesAccentedNamesAmongTheirLetters)
{
    test::DossierTemporaire dossier;
    Cree(dossier,
        {"f.txt",
            "\xc3\xa9"
            "cole.txt",
            "d.txt", "Eva.txt", "\xc3\x89mile.txt"});
    EXPECT_EQ(workflow::ListeDossier(dossier.chemin().string(), "*", "fr_FR"),
        (Noms{"d.txt",
            "\xc3\xa9"
            "cole.txt",
            "\xc3\x89mile.txt", "Eva.txt", "f.txt"}));
}

TEST(Listing, NamesEqualButForCaseComeInByteOrder)
{
    test::DossierTemporaire dossier;
    Cree(dossier, {"b.txt", "a.txt", "B.txt", "A.txt"});
    EXPECT_EQ(
        workflow::ListeDossier(dossier.chemin().string(), "*", "fr_FR"), (Noms{"A.txt", "a.txt", "B.txt", "b.txt"}));
}

// Names of one folder share long beginnings, mix cases, accents, marks and
// scripts: whatever shortcut the sort takes, the order is the collator's own,
// names it holds equal in byte order, in every locale and setting.
TEST(Listing, SortsInTheCollatorsOwnOrderWhateverTheNames)
{
    const std::vector<std::string> pieces{"a", "A", "b", "e", "E", "h", "i", "l", "L", "o", "s", "z", "0", "1", "9",
        " ", ".", "-", "_", "(", ")", "@", "'", ",", "\xc3\xa9", "\xc3\x89", "\xc3\xa8", "\xc3\xaa", "\xc3\xa0",
        "\xc3\xa7", "\xc3\xb1", "\xc3\xb8", "\xc3\xa5", "\xc3\xa6", "\xc3\x9f", "\xc5\x93", "\xc5\x82", "\xc2\xb7",
        "\xcc\x81", "\xc2\xad", "\xce\xb1", "\xd0\xb6", "\xe4\xb8\xad", "\xff", "\x01", "ch", "CH", "aa", "ll",
        "l\xc2\xb7l"};
    const std::vector<std::string> debuts{
        "", "Alice Bernard (alice.bernard.", "\xc3\x89lodie ", "Chlo\xc3\xa9 ", "Lluis "};
    std::mt19937 hasard(20);
    std::vector<std::string> noms;
    for (int n = 0; n < 3000; ++n) {
        std::string nom = debuts[hasard() % debuts.size()];
        for (std::size_t k = 0, longueur = hasard() % 7; k < longueur; ++k)
            nom += pieces[hasard() % pieces.size()];
        noms.push_back(nom + ".txt");
    }
    for (const char* locale : {"fr_FR", "en_US", "cs_CZ", "da_DK", "ca_ES", "sv_SE", "ja_JP",
             "es_ES@collation=traditional", "en_US@colNumeric=yes", "en_US@colAlternate=shifted", "fr_CA"}) {
        UErrorCode statut = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collateur(icu::Collator::createInstance(icu::Locale(locale), statut));
        ASSERT_TRUE(U_SUCCESS(statut)) << locale;
        collateur->setStrength(icu::Collator::SECONDARY);
        std::vector<std::string> attendus = noms;
        std::sort(attendus.begin(), attendus.end(), [&](const std::string& a, const std::string& b) {
            UErrorCode erreur = U_ZERO_ERROR;
            const UCollationResult ordre = collateur->compareUTF8(a, b, erreur);
            return ordre != UCOL_EQUAL ? ordre == UCOL_LESS : a < b;
        });
        std::vector<std::string> tries = noms;
        workflow::TrieNoms(tries, locale);
        EXPECT_EQ(tries, attendus) << locale;
        std::vector<const std::string*> lus;
        for (const std::string& nom : noms)
            lus.push_back(&nom);
        std::vector<std::string> ordonnes;
        for (const std::size_t i : workflow::OrdreDesNoms(lus, locale))
            ordonnes.push_back(noms[i]);
        EXPECT_EQ(ordonnes, attendus) << locale;
    }
}

TEST(Listing, KeepsTheBytesOfNamesThatAreNotUtf8)
{
    test::DossierTemporaire dossier;
    const std::string latin1 = "r\xe9ponse.txt";  // é in Latin-1
    Cree(dossier, {latin1, "s.txt", "a.txt"});
    EXPECT_EQ(workflow::ListeDossier(dossier.chemin().string(), "*.txt", "fr_FR"), (Noms{"a.txt", latin1, "s.txt"}));
}

TEST(Listing, ListsOnlyRegularFilesAndLinksToThem)
{
    test::DossierTemporaire dossier;
    Cree(dossier, {"x.txt", ".txt", "z.txt.bak", "cible"});
    std::filesystem::create_directory(dossier / "y.txt");
    ASSERT_EQ(::mkfifo((dossier / "tube.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink(dossier / "cible", dossier / "lien.txt");
    std::filesystem::create_symlink(dossier / "y.txt", dossier / "lien-dossier.txt");
    std::filesystem::create_symlink(dossier / "absent", dossier / "lien-mort.txt");
    EXPECT_EQ(workflow::ListeDossier(dossier.chemin().string(), "*.txt", "fr_FR"), (Noms{".txt", "lien.txt", "x.txt"}));
}

TEST(Listing, EmptyOrMissingFolderListsNothing)
{
    test::DossierTemporaire dossier;
    Cree(dossier, {"a.txt"});
    const auto courant = std::filesystem::current_path();
    std::filesystem::current_path(dossier.chemin());
    const Noms vide = workflow::ListeDossier("", "*", "fr_FR");
    std::filesystem::current_path(courant);
    EXPECT_TRUE(vide.empty());
    EXPECT_TRUE(workflow::ListeDossier(dossier / "absent", "*", "fr_FR").empty());
    EXPECT_TRUE(workflow::ListeDossier(dossier / "a.txt", "*", "fr_FR").empty());
}

TEST(Listing, IsTakenAfreshEachTime)
{
    test::DossierTemporaire dossier;
    Cree(dossier, {"a.txt", "b.txt"});
    EXPECT_EQ(workflow::ListeDossier(dossier.chemin().string(), "*.txt", "fr_FR"), (Noms{"a.txt", "b.txt"}));
    std::filesystem::remove(dossier / "a.txt");
    Cree(dossier, {"c.txt"});
    EXPECT_EQ(workflow::ListeDossier(dossier.chemin().string(), "*.txt", "fr_FR"), (Noms{"b.txt", "c.txt"}));
}

}  // namespace
