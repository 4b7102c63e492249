// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "support/dossier_temporaire.h"
#include "support/nom_du_cas.h"
#include "workflow/fournisseurs.h"

namespace {

using parsing::Provenance;
using workflow::Connexion;
using workflow::SecuriteServeur;

// Checks the table of mail providers and the XML reader behind it. ChargeTableFournisseurs takes
// the path of the shipped table and that of the user's own file, and the tests look entries up by
// domain or by IMAP host. LisConfigCourrier is also called directly on XML text, where the
// Provenance argument decides which elements survive. The sample Exemple serves three tests: read
// as a table, read as a network file, and written to disk as the user's table.
workflow::TableFournisseurs TableDistribuee()
{
    return workflow::ChargeTableFournisseurs(TALVORIN_TABLE_FOURNISSEURS, "");
}

// Tells only whether the way to sign in is listed, whatever its rank; an empty list gives false.
// The order of the list is checked in ReadsServersAndOurOwnElements.
bool Prend(const workflow::ServeurCourrier& serveur, Connexion connexion)
{
    return std::find(serveur.connexions.begin(), serveur.connexions.end(), connexion) != serveur.connexions.end();
}

TEST(TableFournisseurs, KnowsTheDomainsOfFrenchUsers)
{
    // Lookups return pointers, so the table is kept in a named local for as long as they are used.
    const auto table = TableDistribuee();
    for (const char* domaine : {"orange.fr", "wanadoo.fr", "free.fr", "sfr.fr", "neuf.fr", "laposte.net", "bbox.fr",
             "gmail.com", "googlemail.com", "outlook.fr", "outlook.com", "hotmail.fr", "hotmail.com", "live.fr",
             "live.com", "msn.com", "yahoo.fr", "yahoo.com", "icloud.com", "me.com", "gmx.fr"}) {
        const auto* fournisseur = table.duDomaine(domaine);
        // A null result ends the test here, because the next line dereferences the pointer.
        ASSERT_NE(fournisseur, nullptr) << domaine;
        EXPECT_TRUE(fournisseur->imap && fournisseur->smtp) << domaine;
    }
    // Compares addresses, not contents: both domains must lead to one and the same entry, and the
    // lookup must ignore letter case. Two nulls would also be equal, but the loop above has
    // already found outlook.com.
    EXPECT_EQ(table.duDomaine("HotMail.FR"), table.duDomaine("outlook.com"));
    EXPECT_EQ(table.duDomaine("exemple.fr"), nullptr);
}

// Every entry has the shape the collection and the sending rely on: a
// server that answers TLS on its usual port, a way to sign in that can
// succeed, and no domain claimed twice.
TEST(TableFournisseurs, EveryEntryHasServersOfSoundShape)
{
    const auto table = TableDistribuee();
    // Without a minimum, an empty table would pass, since the loop below would have nothing to
    // check.
    ASSERT_GE(table.fournisseurs.size(), 10u);
    // Lives outside the loop so that it gathers the domains of all entries; insert gives false in
    // second when an earlier entry, or the same one, already had the domain.
    std::set<std::string> domaines;
    for (const auto& fournisseur : table.fournisseurs) {
        SCOPED_TRACE(fournisseur.id);
        for (const std::string& domaine : fournisseur.domaines)
            EXPECT_TRUE(domaines.insert(domaine).second) << domaine;
        ASSERT_TRUE(fournisseur.imap && fournisseur.smtp);
        const auto& imap = *fournisseur.imap;
        const auto& smtp = *fournisseur.smtp;
        // The port follows from the security: Tls calls for 993, any other value for 143. Below,
        // sending has the same rule with 465 and 587.
        EXPECT_EQ(imap.port, imap.securite == SecuriteServeur::Tls ? 993u : 143u);
        EXPECT_EQ(smtp.port, smtp.securite == SecuriteServeur::Tls ? 465u : 587u);
        for (const auto* serveur : {&imap, &smtp}) {
            EXPECT_TRUE(parsing::EstHoteValide(serveur->hote));
            // A single label such as "localhost" would fail here.
            EXPECT_NE(serveur->hote.find('.'), std::string::npos);
            // The user name must be a pattern with a placeholder, such as %EMAILLOCALPART%; a
            // fixed name would be the same for every user.
            EXPECT_NE(serveur->utilisateur.find('%'), std::string::npos);
        }
        // A provider that takes no password signs in by its own page alone.
        if (fournisseur.sansMotDePasse) {
            EXPECT_FALSE(Prend(imap, Connexion::MotDePasse));
            EXPECT_TRUE(fournisseur.oauth2.has_value());
        }
        if (fournisseur.motDePasseApplication) {
            EXPECT_TRUE(fournisseur.pageMotDePasseApplication.starts_with("https://"));
        }
        // Listing OAuth2 on the IMAP server requires an oauth2 block. The reverse is not checked:
        // a block may exist without the server listing it.
        if (Prend(imap, Connexion::OAuth2)) {
            ASSERT_TRUE(fournisseur.oauth2.has_value());
            EXPECT_FALSE(fournisseur.oauth2->reglage.empty());
        }
        EXPECT_GT(fournisseur.envoi.parMinute, 0u);
        // Strictly greater, so equal limits fail: 5 a minute with 50 a day passes, 5 with 5 does
        // not.
        EXPECT_GT(fournisseur.envoi.parJour, fournisseur.envoi.parMinute);
    }
    EXPECT_TRUE(table.duDomaine("outlook.fr")->sansMotDePasse);
    EXPECT_TRUE(table.duDomaine("gmail.com")->motDePasseApplication);
    EXPECT_TRUE(table.duDomaine("gmail.com")->envoi.copieEnvoyesParLeFournisseur);
    // The search by IMAP host must reach the very entry found by domain, hence the comparison of
    // pointers.
    EXPECT_EQ(table.duServeurImap("imap.gmail.com"), table.duDomaine("gmail.com"));
}

TEST(TableFournisseurs, UserNameFollowsTheProvidersPattern)
{
    const auto table = TableDistribuee();
    // The pattern belongs to the server: free.fr signs in with the part before the at sign,
    // orange.fr with the whole address.
    EXPECT_EQ(workflow::UtilisateurPour(*table.duDomaine("free.fr")->imap, "jeanne.dupont@free.fr"), "jeanne.dupont");
    EXPECT_EQ(workflow::UtilisateurPour(*table.duDomaine("orange.fr")->imap, "j@orange.fr"), "j@orange.fr");
    EXPECT_EQ(workflow::DomaineDe("Jeanne@Free.FR"), "free.fr");
    // An empty string is the answer for a missing at sign, nothing after it, or a blank in the
    // domain.
    EXPECT_EQ(workflow::DomaineDe("jeanne"), "");
    EXPECT_EQ(workflow::DomaineDe("jeanne@"), "");
    EXPECT_EQ(workflow::DomaineDe("jeanne@ex ample.fr"), "");
}

// The host has capitals and two ways to sign in are given, so that lower-casing and order can be
// checked. The XML declaration must stay the first characters of the string.
// UsersTableTakesThePlaceOfTheEntryOfItsDomain searches for the domain element literally, so its
// spelling matters there.
constexpr const char* Exemple = R"(<?xml version="1.0"?>
<clientConfig version="1.1">
  <emailProvider id="exemple.fr">
    <domain>exemple.fr</domain>
    <displayName>Exemple</displayName>
    <incomingServer type="imap">
      <hostname>IMAP.exemple.fr</hostname><port>993</port><socketType>SSL</socketType>
      <username>%EMAILLOCALPART%</username><authentication>OAuth2</authentication>
      <authentication>password-cleartext</authentication>
    </incomingServer>
    <motDePasseApplication page="https://exemple.fr/mdp"/>
    <oAuth2><authURL>https://exemple.fr/a</authURL><tokenURL>https://exemple.fr/t</tokenURL>
      <scope>imap</scope><clientId>client-propre</clientId></oAuth2>
    <envoi parMinute="5" parJour="50" copieEnvoyes="fournisseur"/>
  </emailProvider>
</clientConfig>)";

TEST(ConfigCourrier, ReadsServersAndOurOwnElements)
{
    const auto lus = parsing::LisConfigCourrier(Exemple, Provenance::Table);
    ASSERT_TRUE(lus && lus->size() == 1);
    const auto& fournisseur = lus->front();
    // No smtp is asked for: the sample has an incoming server only, and the entry is still
    // accepted.
    ASSERT_TRUE(fournisseur.imap && fournisseur.oauth2);
    EXPECT_EQ(fournisseur.imap->hote, "imap.exemple.fr");
    // Reading keeps the placeholder as written; UtilisateurPour fills it in later, once an address
    // is known.
    EXPECT_EQ(fournisseur.imap->utilisateur, "%EMAILLOCALPART%");
    EXPECT_EQ(fournisseur.imap->connexions, (std::vector{Connexion::OAuth2, Connexion::MotDePasse}));
    EXPECT_EQ(fournisseur.oauth2->identifiant, "client-propre");
    EXPECT_EQ(fournisseur.envoi.parJour, 50u);
    EXPECT_TRUE(fournisseur.motDePasseApplication);
}

// A file a domain publishes names its servers, never an OAuth2 endpoint or
// a page to send the user to.
TEST(ConfigCourrier, FileFromTheNetworkGivesServersOnly)
{
    // Same text as in the test above, so any difference in the result comes from the provenance.
    const auto lus = parsing::LisConfigCourrier(Exemple, Provenance::Reseau);
    ASSERT_TRUE(lus && lus->size() == 1);
    EXPECT_TRUE(lus->front().imap.has_value());
    EXPECT_FALSE(lus->front().oauth2.has_value());
    EXPECT_FALSE(lus->front().motDePasseApplication);
    // Stays 0 although the sample says 50: the sending limits are also ignored when the file comes
    // from the network.
    EXPECT_EQ(lus->front().envoi.parJour, 0u);
}

// The xml is given to the reader as it stands. GoogleTest needs each nom to be unique and made of
// letters, digits or underscores, as it ends up in the test's name.
struct CasRefuse {
    std::string nom;
    std::string xml;
};

class ConfigRefusee : public testing::TestWithParam<CasRefuse> {};

// Refusal is an empty optional, which differs from a list that holds no provider.
TEST_P(ConfigRefusee, GivesNothing)
{
    EXPECT_FALSE(parsing::LisConfigCourrier(GetParam().xml, Provenance::Reseau).has_value());
}

// The host is inserted without escaping, which lets a case pass "&h;" or "&#10;" as markup. The
// rest stays the same from case to case, so a refusal points to the part that was changed.
std::string Serveur(const std::string& hote, const std::string& securite)
{
    return "<clientConfig><emailProvider><domain>exemple.fr</domain><incomingServer type=\"imap\"><hostname>" + hote
        + "</hostname><port>993</port><socketType>" + securite
        + "</socketType><authentication>password-cleartext</authentication></incomingServer></emailProvider>"
          "</clientConfig>";
}

// EntityExpansion grows tenfold at each level: 10 characters for a, 100 for b, 1000 for c. Huge
// adds 2 MiB of blanks after a complete document, so only its size is at issue. HostWithControl is
// well-formed XML whose reference turns into a line feed, which leaves the refusal to the check of
// the host.
INSTANTIATE_TEST_SUITE_P(Cas, ConfigRefusee,
    testing::Values(CasRefuse{"NotXml", "<clientConfig><emailProvider>"}, CasRefuse{"Empty", ""},
        CasRefuse{"OtherRoot", "<html><body>404</body></html>"},
        // Refused for the declaration alone, though its server is sound.
        CasRefuse{
            "EntityDeclared", "<!DOCTYPE c [<!ENTITY h \"imap.pirate.fr\">]>" + Serveur("imap.exemple.fr", "SSL")},
        CasRefuse{"ExternalEntity", "<!DOCTYPE c [<!ENTITY h SYSTEM \"file:///etc/passwd\">]>" + Serveur("&h;", "SSL")},
        CasRefuse{"EntityExpansion",
            "<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                + Serveur("&c;", "SSL")},
        CasRefuse{"UndeclaredEntity", Serveur("&h;", "SSL")},
        CasRefuse{"Huge", Serveur("imap.exemple.fr", "SSL") + std::string(2 << 20, ' ')},
        CasRefuse{"PlainConnection", Serveur("imap.exemple.fr", "plain")},
        CasRefuse{"HostWithBlank", Serveur("imap exemple.fr", "SSL")},
        CasRefuse{"HostWithControl", Serveur("imap.exemple.fr&#10;a", "SSL")}),
    test::NomDuCas<CasRefuse>);

TEST(TableFournisseurs, UsersTableTakesThePlaceOfTheEntryOfItsDomain)
{
    test::DossierTemporaire dossier;
    const std::string propre = dossier / "Fournisseurs.xml";
    std::string xml = Exemple;
    // 27 is the length of the searched element: 8 for the opening tag, 10 for the name, 9 for the
    // closing tag. The id remains exemple.fr, so the entry for free.fr is replaced on the strength
    // of its domain, not its id.
    xml.replace(xml.find("<domain>exemple.fr</domain>"), 27, "<domain>free.fr</domain>");
    test::EcritOctets(propre, xml);
    const auto table = workflow::ChargeTableFournisseurs(TALVORIN_TABLE_FOURNISSEURS, propre);
    ASSERT_NE(table.duDomaine("free.fr"), nullptr);
    EXPECT_EQ(table.duDomaine("free.fr")->imap->hote, "imap.exemple.fr");
    // The user's own file may bring an OAuth2 block, unlike a file read from the network.
    EXPECT_TRUE(workflow::OAuth2Possible(*table.duDomaine("free.fr")));
    // The others stay, and so does the table without the user's file.
    EXPECT_NE(table.duDomaine("gmail.com"), nullptr);
    // A missing user file is no error. The table here is a temporary that dies at the end of the
    // statement, so its pointer is only compared with null.
    EXPECT_NE(
        workflow::ChargeTableFournisseurs(TALVORIN_TABLE_FOURNISSEURS, dossier / "absent.xml").duDomaine("free.fr"),
        nullptr);
}

}  // namespace
