// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "esd/handles_gardes.h"
#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "workflow/dossier_courrier.h"

namespace fs = std::filesystem;

namespace {

// Takes every handle the process may keep but `laisses`, so that a mail
// folder keeps at most that many of its files open from their first look to
// their reading; the others are opened again by their names.
class HandlesPris {
public:
    explicit HandlesPris(std::size_t laisses)
    {
        while (esd::PrendsHandleGarde())
            ++pris_;
        for (; laisses > 0 && pris_ > 0; --laisses, --pris_)
            esd::RendsHandleGarde();
    }
    HandlesPris(const HandlesPris&) = delete;
    HandlesPris& operator=(const HandlesPris&) = delete;
    ~HandlesPris()
    {
        for (; pris_ > 0; --pris_)
            esd::RendsHandleGarde();
    }

private:
    std::size_t pris_ = 0;
};

std::size_t HandlesOuverts()
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

const std::string Premier = "Subject: premier\r\n\r\nA\r\n";
const std::string Autre = "Subject: autre\r\n\r\nB\r\n";
const std::string Suite = "suite\r\n";

// A message file changed between the look at its first line and its reading.
struct CasChangement {
    const char* nom;
    std::function<void(const std::string& chemin)> change;
    // What lis gives when the file was kept open from the first look, and
    // when it is opened again by its name: always one file whole.
    std::optional<std::string> garde;
    std::optional<std::string> rouvert;
};

void Remplace(const std::string& chemin)
{
    test::EcritOctets(chemin + ".nouveau", Autre);
    fs::rename(chemin + ".nouveau", chemin);
}

void Allonge(const std::string& chemin)
{
    test::EcritOctets(chemin, Premier + Suite);
}

void MetUnTube(const std::string& chemin)
{
    fs::remove(chemin);
    ASSERT_EQ(::mkfifo(chemin.c_str(), 0600), 0);
}

class ChangementAvantLecture : public testing::TestWithParam<CasChangement> {
protected:
    void lisApresChangement(bool garde)
    {
        test::DossierTemporaire courrier;
        const std::string chemin = courrier / "m.eml";
        test::EcritOctets(chemin, Premier);
        std::optional<HandlesPris> pris;
        if (!garde)
            pris.emplace(0);
        const workflow::DossierCourrier source(courrier.chemin().string());
        ASSERT_EQ(source.messages().size(), 1u);
        GetParam().change(chemin);
        EXPECT_EQ(source.lis(0), garde ? GetParam().garde : GetParam().rouvert);
        // Read once by its handle, then by its name.
        const std::optional<std::string> apres
            = fs::is_regular_file(chemin) ? std::optional<std::string>(test::LitOctets(chemin)) : std::nullopt;
        EXPECT_EQ(source.lis(0), apres);
    }
};

TEST_P(ChangementAvantLecture, KeptOpen)
{
    lisApresChangement(true);
}

TEST_P(ChangementAvantLecture, OpenedAgain)
{
    lisApresChangement(false);
}

INSTANTIATE_TEST_SUITE_P(DossierCourrier, ChangementAvantLecture,
    testing::Values(CasChangement{"unchanged", [](const std::string&) {}, Premier, Premier},
        CasChangement{"replaced", Remplace, Premier, Autre},
        CasChangement{"grown", Allonge, Premier + Suite, Premier + Suite},
        CasChangement{"cut_short", [](const std::string& chemin) { fs::resize_file(chemin, 7); }, Premier.substr(0, 7),
            Premier.substr(0, 7)},
        CasChangement{"removed", [](const std::string& chemin) { fs::remove(chemin); }, Premier, std::nullopt},
        CasChangement{"fifo_put_in_its_place", MetUnTube, Premier, std::nullopt}),
    test::NomDuCas<CasChangement>);

// Past the handles the process may keep, files are opened again by their
// names; each is read once by the one or the other, and those never read
// are closed with the folder.
TEST(DossierCourrier, MoreFilesThanHandlesLeftToKeep)
{
    test::DossierTemporaire courrier;
    constexpr std::size_t Fichiers = 6;
    constexpr std::size_t Laisses = 2;
    for (std::size_t i = 0; i < Fichiers; ++i)
        test::EcritOctets(courrier / (std::to_string(i) + ".eml"), Premier);
    const HandlesPris pris(Laisses);
    const std::size_t ouverts = HandlesOuverts();
    {
        const workflow::DossierCourrier source(courrier.chemin().string());
        ASSERT_EQ(source.messages().size(), Fichiers);
        EXPECT_EQ(HandlesOuverts(), ouverts + Laisses);
        for (std::size_t i = 0; i < Fichiers; ++i)
            Remplace(courrier / (std::to_string(i) + ".eml"));
        std::size_t gardes = 0;
        for (std::size_t i = 0; i < Fichiers; ++i) {
            const auto octets = source.lis(i);
            ASSERT_TRUE(octets == Premier || octets == Autre) << i;
            gardes += octets == Premier;
        }
        EXPECT_EQ(gardes, Laisses);
        EXPECT_EQ(HandlesOuverts(), ouverts);
    }
    {
        const workflow::DossierCourrier jamaisLu(courrier.chemin().string());
        EXPECT_EQ(HandlesOuverts(), ouverts + Laisses);
    }
    EXPECT_EQ(HandlesOuverts(), ouverts);
    // Every handle kept was given back.
    EXPECT_TRUE(esd::PrendsHandleGarde());
    EXPECT_TRUE(esd::PrendsHandleGarde());
    EXPECT_FALSE(esd::PrendsHandleGarde());
    esd::RendsHandleGarde();
    esd::RendsHandleGarde();
}

}  // namespace
