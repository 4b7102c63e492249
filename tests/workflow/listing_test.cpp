// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
