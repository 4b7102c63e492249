// SPDX-License-Identifier: GPL-3.0-or-later
// The autoconfig files of a local HTTPS server, started by
// serveur-autoconfig.sh before these tests and stopped after them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/nom_du_cas.h"
#include "workflow/autoconfig.h"

namespace {

// Looks up mail settings by domain on a local HTTPS server and checks both what is accepted and
// what is turned down. Options() reads the directory named by TALVORIN_AUTOCONFIG for the
// authority certificate and the port of the running server. The two plain tests use domains that
// must yield a provider; the parameterised suite uses names that must yield nothing.
workflow::OptionsAutoconfig Options()
{
    const char* dossier = std::getenv("TALVORIN_AUTOCONFIG");
    workflow::OptionsAutoconfig options;
    if (!dossier)
        return options;
    options.autorite = std::string(dossier) + "/autorite.crt";
    // If the file cannot be opened, the extraction leaves options.port as it was.
    std::ifstream(std::string(dossier) + "/port") >> options.port;
    options.delai = std::chrono::seconds(10);
    return options;
}

TEST(Autoconfig, ReadsTheServersOfTheDomainsFile)
{
    const auto fournisseur = workflow::AutoconfigDuDomaine("bon.localhost", Options());
    ASSERT_TRUE(fournisseur.has_value());
    // Stops the test here, because the lines below dereference both servers.
    ASSERT_TRUE(fournisseur->imap && fournisseur->smtp);
    EXPECT_EQ(fournisseur->nom, "Messagerie de test");
    EXPECT_EQ(fournisseur->imap->hote, "imap.bon.localhost");
    EXPECT_EQ(fournisseur->imap->port, 993u);
    EXPECT_EQ(workflow::UtilisateurPour(*fournisseur->imap, "jeanne@bon.localhost"), "jeanne");
    EXPECT_EQ(fournisseur->smtp->securite, workflow::SecuriteServeur::Starttls);
    // The file's OAuth2 endpoints would send the user's sign-in elsewhere.
    EXPECT_FALSE(fournisseur->oauth2.has_value());
}

TEST(Autoconfig, FollowsARedirectOnTheSameHost)
{
    EXPECT_TRUE(workflow::AutoconfigDuDomaine("meme.localhost", Options()).has_value());
}

struct CasRefuse {
    std::string nom;
    std::string domaine;
    bool autoriteDeTest = true;
};

class AutoconfigRefusee : public testing::TestWithParam<CasRefuse> {};

TEST_P(AutoconfigRefusee, GivesNothing)
{
    auto options = Options();
    // Without the test authority, the same bon.localhost that succeeds in the first test must be
    // refused, so the certificate is what makes the difference.
    if (!GetParam().autoriteDeTest)
        options.autorite.clear();
    EXPECT_FALSE(workflow::AutoconfigDuDomaine(GetParam().domaine, options).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cas, AutoconfigRefusee,
    testing::Values(CasRefuse{"Malformed", "malforme.localhost"}, CasRefuse{"DeclaresAnEntity", "entites.localhost"},
        CasRefuse{"Huge", "enorme.localhost"}, CasRefuse{"RedirectedToAnotherHost", "ailleurs.localhost"},
        CasRefuse{"NoFile", "absent.localhost"},
        // The file names other domains than the one asked for.
        CasRefuse{"ForAnotherDomain", "autre.localhost"}, CasRefuse{"UntrustedCertificate", "bon.localhost", false},
        CasRefuse{"NotAHostName", "bon.localhost/x"}),
    test::NomDuCas<CasRefuse>);

}  // namespace
