// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/nom_du_cas.h"

#include <optional>
#include <string>

#include "workflow/compte_imap.h"

namespace {

struct CasAdresse {
    std::string nom;
    std::string adresse;
    // Host, port, TLS from the start, user, folder; nothing when refused.
    std::optional<workflow::CompteImap> compte;
};

class AdresseImap : public testing::TestWithParam<CasAdresse> {};

TEST_P(AdresseImap, GivesTheAccountOrNothing)
{
    const auto compte = workflow::CompteDeLAdresse(GetParam().adresse);
    ASSERT_EQ(compte.has_value(), GetParam().compte.has_value());
    if (!compte)
        return;
    const workflow::CompteImap& attendu = *GetParam().compte;
    EXPECT_EQ(compte->hote, attendu.hote);
    EXPECT_EQ(compte->port, attendu.port);
    EXPECT_EQ(compte->tlsImplicite, attendu.tlsImplicite);
    EXPECT_EQ(compte->utilisateur, attendu.utilisateur);
    EXPECT_EQ(compte->dossier, attendu.dossier);
}

INSTANTIATE_TEST_SUITE_P(Cas, AdresseImap,
    testing::Values(CasAdresse{"ImplicitTlsDefaultPort", "imaps://jeanne@imap.exemple.fr/Sondage",
                        workflow::CompteImap{"imap.exemple.fr", 993, true, "jeanne", "Sondage", {}}},
        CasAdresse{"StarttlsDefaultPort", "imap://jeanne@imap.exemple.fr/Sondage",
            workflow::CompteImap{"imap.exemple.fr", 143, false, "jeanne", "Sondage", {}}},
        CasAdresse{"PortAndPercentEncoding", "imaps://jeanne%40exemple.fr@localhost:1993/R%C3%A9ponses/2024",
            workflow::CompteImap{"localhost", 1993, true, "jeanne@exemple.fr", "R\xc3\xa9ponses/2024", {}}},
        CasAdresse{"AtSignLeftAsIs", "imaps://jeanne@exemple.fr@imap.exemple.fr",
            workflow::CompteImap{"imap.exemple.fr", 993, true, "jeanne@exemple.fr", "INBOX", {}}},
        CasAdresse{"Ipv6", "imaps://j@[::1]:2000/", workflow::CompteImap{"::1", 2000, true, "j", "INBOX", {}}},
        CasAdresse{"OtherScheme", "https://j@exemple.fr/", std::nullopt},
        CasAdresse{"NoUser", "imaps://exemple.fr/INBOX", std::nullopt},
        CasAdresse{"PortZero", "imaps://j@exemple.fr:0/INBOX", std::nullopt},
        CasAdresse{"PortTooLarge", "imaps://j@exemple.fr:65536/INBOX", std::nullopt},
        CasAdresse{"EmptyPort", "imaps://j@exemple.fr:/INBOX", std::nullopt},
        CasAdresse{"HostWithSlashOrQuery", "imaps://j@exemple.fr?x/INBOX", std::nullopt},
        CasAdresse{"LineBreakInFolder", "imaps://j@exemple.fr/A%0D%0At1%20DELETE%20INBOX", std::nullopt},
        CasAdresse{"TruncatedPercent", "imaps://j@exemple.fr/A%4", std::nullopt},
        CasAdresse{"InvalidUtf8", "imaps://j%FF@exemple.fr/INBOX", std::nullopt},
        CasAdresse{"PasswordInTheAddress", "imaps://jeanne:S3cret@exemple.fr/INBOX", std::nullopt},
        CasAdresse{"PasswordBeforeAnAddressAsUser", "imaps://jeanne@exemple.fr:S3cret@exemple.fr/INBOX", std::nullopt}),
    test::NomDuCas<CasAdresse>);

TEST(ServeurSmtp, SubmissionServerOfTheAccount)
{
    struct Cas {
        const char* adresse;
        std::optional<workflow::ServeurSmtp> attendu;
    };
    const Cas cas[] = {
        {"smtps://smtp.exemple.fr", workflow::ServeurSmtp{"smtp.exemple.fr", 465, true}},
        {"smtp://smtp.exemple.fr/", workflow::ServeurSmtp{"smtp.exemple.fr", 587, false}},
        {"smtp://[::1]:2525", workflow::ServeurSmtp{"::1", 2525, false}},
        {"smtps://", std::nullopt},
        {"smtp://smtp.exemple.fr:0", std::nullopt},
        {"smtps://smtp.exemple.fr\r\nRCPT", std::nullopt},
        {"imaps://smtp.exemple.fr", std::nullopt},
    };
    for (const Cas& un : cas) {
        workflow::CompteImap compte{"imap.exemple.fr", 993, true, "jeanne", "INBOX", {}};
        EXPECT_EQ(workflow::ServeurSmtpDeLAdresse(un.adresse, compte), un.attendu.has_value()) << un.adresse;
        if (!un.attendu) {
            // A wrong address leaves the account's server: its IMAP host.
            EXPECT_EQ(workflow::HoteSmtp(compte), "imap.exemple.fr") << un.adresse;
            continue;
        }
        EXPECT_EQ(compte.smtp.hote, un.attendu->hote) << un.adresse;
        EXPECT_EQ(compte.smtp.port, un.attendu->port) << un.adresse;
        EXPECT_EQ(compte.smtp.tlsImplicite, un.attendu->tlsImplicite) << un.adresse;
    }
}

}  // namespace
