// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "esd/aleatoire.h"
#include "esd/base64.h"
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

namespace {

workflow::ClientOAuth2 ClientSansServeur()
{
    workflow::ClientOAuth2 client;
    client.autorisation = "https://localhost:1/auth";
    client.jeton = "https://localhost:1/token";
    client.portee = "imap";
    client.identifiant = "talvorin";
    return client;
}

// What a browser sends to the loopback port; the program's page back.
std::string Envoie(unsigned port, const std::string& requete)
{
    const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string reponse;
    if (::connect(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0) {
        (void)!::send(prise, requete.data(), requete.size(), MSG_NOSIGNAL);
        char bloc[4096];
        for (ssize_t n; (n = ::read(prise, bloc, sizeof bloc)) > 0;)
            reponse.append(bloc, static_cast<std::size_t>(n));
    }
    ::close(prise);
    return reponse;
}

unsigned PortDe(const std::string& adresse)
{
    const std::string retour = workflow::ParametreDeRequete(adresse.substr(adresse.find('?')), "redirect_uri");
    return static_cast<unsigned>(std::stoul(retour.substr(retour.rfind(':') + 1)));
}

TEST(ConnexionParNavigateur, AddressAsksForACodeWithPkceAndALoopbackRedirect)
{
    workflow::ConnexionParNavigateur connexion(ClientSansServeur(), "jeanne@exemple.fr");
    std::string erreur;
    ASSERT_TRUE(connexion.prepare(erreur)) << erreur;
    const std::string requete = connexion.adresse().substr(connexion.adresse().find('?'));
    EXPECT_TRUE(connexion.adresse().starts_with("https://localhost:1/auth?"));
    EXPECT_EQ(workflow::ParametreDeRequete(requete, "response_type"), "code");
    EXPECT_EQ(workflow::ParametreDeRequete(requete, "code_challenge_method"), "S256");
    EXPECT_EQ(workflow::ParametreDeRequete(requete, "code_challenge").size(), 43u);
    EXPECT_EQ(workflow::ParametreDeRequete(requete, "login_hint"), "jeanne@exemple.fr");
    EXPECT_GE(workflow::ParametreDeRequete(requete, "state").size(), 22u);
    EXPECT_TRUE(workflow::ParametreDeRequete(requete, "redirect_uri").starts_with("http://127.0.0.1:"));
    EXPECT_GT(PortDe(connexion.adresse()), 0u);
}

TEST(ConnexionParNavigateur, CancelAndDelayStopTheWait)
{
    workflow::ConnexionParNavigateur connexion(ClientSansServeur(), "");
    std::string erreur;
    ASSERT_TRUE(connexion.prepare(erreur));
    workflow::OptionsOAuth2 options;
    const auto debut = std::chrono::steady_clock::now();
    options.continuer = [&] { return std::chrono::steady_clock::now() - debut < std::chrono::milliseconds(300); };
    EXPECT_EQ(connexion.termine(options).issue, workflow::IssueOAuth2::Annule);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));

    workflow::ConnexionParNavigateur autre(ClientSansServeur(), "");
    ASSERT_TRUE(autre.prepare(erreur));
    options.continuer = {};
    options.delaiNavigateur = std::chrono::milliseconds(300);
    const workflow::ResultatOAuth2 resultat = autre.termine(options);
    EXPECT_EQ(resultat.issue, workflow::IssueOAuth2::Delai);
    EXPECT_FALSE(resultat.erreur.empty());
}

// The browser's icon and a request that never ends its headers are turned
// away; the redirect that follows, its state another request's, is refused
// without any token asked for (the token endpoint here answers nothing).
TEST(ConnexionParNavigateur, StrayRequestsAreTurnedAwayAndAForeignStateRefused)
{
    workflow::ConnexionParNavigateur connexion(ClientSansServeur(), "");
    std::string erreur;
    ASSERT_TRUE(connexion.prepare(erreur));
    const unsigned port = PortDe(connexion.adresse());
    std::string icone, enorme, refus;
    std::thread navigateur([&] {
        icone = Envoie(port, "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Exactly as much as is read: the program's answer is not lost to a
        // reset for bytes left unread.
        enorme = Envoie(port, "GET /?" + std::string((16 << 10) - 6, 'a'));
        refus = Envoie(port, "GET /?code=abc&state=autre HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    });
    workflow::OptionsOAuth2 options;
    options.delaiNavigateur = std::chrono::seconds(20);
    const workflow::ResultatOAuth2 resultat = connexion.termine(options);
    navigateur.join();
    EXPECT_EQ(resultat.issue, workflow::IssueOAuth2::RetourNonConforme);
    EXPECT_TRUE(resultat.jetons.acces.empty());
    EXPECT_TRUE(icone.starts_with("HTTP/1.1 404")) << icone;
    EXPECT_TRUE(enorme.starts_with("HTTP/1.1 400")) << enorme;
    EXPECT_TRUE(refus.starts_with("HTTP/1.1 200")) << refus;
    EXPECT_NE(refus.find("connexion non aboutie"), std::string::npos);
}

}  // namespace
