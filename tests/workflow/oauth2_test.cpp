// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "esd/aleatoire.h"
#include "parsing/reponse_jeton.h"
#include "support/nom_du_cas.h"
#include "workflow/oauth2.h"

namespace {

// RFC 7636, appendix B.
TEST(Pkce, ChallengeIsTheVerifiersDigestInBase64Url)
{
    EXPECT_EQ(esd::Base64Url(esd::Sha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
        "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    EXPECT_EQ(esd::Base64Url("\xfb\xff"), "-_8");
    EXPECT_EQ(esd::Base64Url("a"), "YQ");
    const auto un = esd::OctetsAleatoires(32);
    const auto deux = esd::OctetsAleatoires(32);
    ASSERT_TRUE(un && deux);
    EXPECT_NE(*un, *deux);
    EXPECT_EQ(esd::Base64Url(*un).size(), 43u);
}

TEST(RetourNavigateur, ReadsTheQueryOfTheRedirect)
{
    const std::string cible = "/?state=a%2Bb&code=c+d&error=&code=second";
    EXPECT_EQ(workflow::ParametreDeRequete(cible, "state"), "a+b");
    EXPECT_EQ(workflow::ParametreDeRequete(cible, "code"), "c d");
    EXPECT_EQ(workflow::ParametreDeRequete(cible, "error"), "");
    EXPECT_EQ(workflow::ParametreDeRequete(cible, "absent"), "");
    EXPECT_EQ(workflow::ParametreDeRequete("/", "state"), "");
}

struct CasJeton {
    std::string nom;
    std::string json;
    bool lu;
    std::string acces;
    std::string erreur;
};

class ReponseJeton : public testing::TestWithParam<CasJeton> {};

TEST_P(ReponseJeton, IsReadOrRefused)
{
    const auto reponse = parsing::LisReponseJeton(GetParam().json);
    ASSERT_EQ(reponse.has_value(), GetParam().lu);
    if (!reponse)
        return;
    EXPECT_EQ(reponse->jetonAcces, GetParam().acces);
    EXPECT_EQ(reponse->erreur, GetParam().erreur);
}

INSTANTIATE_TEST_SUITE_P(Cas, ReponseJeton,
    testing::Values(
        CasJeton{"Bearer", R"({"access_token":"abc","token_type":"Bearer","expires_in":3600,"refresh_token":"r"})",
            true, "abc", ""},
        CasJeton{"Refusal", R"({"error":"invalid_grant","error_description":"revoked"})", true, "", "invalid_grant"},
        CasJeton{"NotBearer", R"({"access_token":"abc","token_type":"mac"})", false, "", ""},
        CasJeton{"TokenWithLineBreak", R"({"access_token":"a\r\nb","token_type":"bearer"})", false, "", ""},
        CasJeton{"TokenNotAString", R"({"access_token":12,"token_type":"bearer"})", false, "", ""},
        CasJeton{"NotJson", "<html>", false, "", ""}, CasJeton{"Array", "[]", false, "", ""},
        CasJeton{"Truncated", R"({"access_token":"abc)", false, "", ""}),
    test::NomDuCas<CasJeton>);

}  // namespace
