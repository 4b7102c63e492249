// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/compte_imap.h"

#include <algorithm>
#include <charconv>

#include "esd/url.h"
#include "esd/windows1252.h"

namespace workflow {

namespace {

bool EstControle(char c)
{
    const auto octet = static_cast<unsigned char>(c);
    return octet < 0x20 || octet == 0x7f;
}

std::optional<std::string> DecodePourcents(std::string_view texte)
{
    std::string decode;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] != '%') {
            decode += texte[i];
            continue;
        }
        if (i + 2 >= texte.size())
            return std::nullopt;
        const int fort = esd::ValeurHexa(texte[i + 1]);
        const int faible = esd::ValeurHexa(texte[i + 2]);
        if (fort < 0 || faible < 0)
            return std::nullopt;
        decode += static_cast<char>(fort * 16 + faible);
        i += 2;
    }
    if (!esd::EstUtf8Valide(decode) || std::any_of(decode.begin(), decode.end(), EstControle))
        return std::nullopt;
    return decode;
}

bool EstNomDHote(std::string_view hote)
{
    return !hote.empty() && hote.size() <= 253 && hote.front() != '-' && hote.front() != '.'
        && std::all_of(hote.begin(), hote.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                   || c == '.';
           });
}

bool EstAdresseIpv6(std::string_view hote)
{
    return !hote.empty() && std::all_of(hote.begin(), hote.end(), [](char c) {
        return esd::ValeurHexa(c) >= 0 || c == ':' || c == '.';
    });
}

std::optional<unsigned> Port(std::string_view texte)
{
    unsigned port = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), port);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size() || port == 0 || port > 65535)
        return std::nullopt;
    return port;
}

// HOST, HOST:PORT, [IPV6] or [IPV6]:PORT.
bool LisHote(std::string_view texte, CompteImap& compte)
{
    std::string_view port;
    if (texte.starts_with('[')) {
        const auto fermante = texte.find(']');
        if (fermante == std::string_view::npos)
            return false;
        compte.hote = std::string(texte.substr(1, fermante - 1));
        const std::string_view reste = texte.substr(fermante + 1);
        if (!reste.empty() && !reste.starts_with(':'))
            return false;
        port = reste.empty() ? reste : reste.substr(1);
        if (!EstAdresseIpv6(compte.hote))
            return false;
    } else {
        const auto deuxPoints = texte.find(':');
        compte.hote = std::string(texte.substr(0, deuxPoints));
        if (deuxPoints != std::string_view::npos)
            port = texte.substr(deuxPoints + 1);
        if (!EstNomDHote(compte.hote))
            return false;
    }
    if (port.empty())
        return texte.back() != ':';
    const auto numero = Port(port);
    if (numero)
        compte.port = *numero;
    return numero.has_value();
}

// USER@HOST[:PORT], before the folder.
std::string_view Autorite(std::string_view adresse)
{
    const auto schema = adresse.find("://");
    if (schema == std::string_view::npos)
        return {};
    adresse.remove_prefix(schema + 3);
    return adresse.substr(0, adresse.find('/'));
}

}  // namespace

bool AdresseAvecMotDePasse(std::string_view adresse)
{
    const std::string_view autorite = Autorite(adresse);
    const auto arobase = autorite.rfind('@');
    return arobase != std::string_view::npos && autorite.substr(0, arobase).find(':') != std::string_view::npos;
}

std::optional<CompteImap> CompteDeLAdresse(std::string_view adresse)
{
    if (AdresseAvecMotDePasse(adresse))
        return std::nullopt;
    CompteImap compte;
    if (adresse.starts_with("imaps://")) {
        adresse.remove_prefix(8);
    } else if (adresse.starts_with("imap://")) {
        adresse.remove_prefix(7);
        compte.tlsImplicite = false;
        compte.port = 143;
    } else {
        return std::nullopt;
    }
    const auto barre = adresse.find('/');
    const std::string_view autorite = adresse.substr(0, barre);
    // A user name is often an address: its "@" may come unencoded.
    const auto arobase = autorite.rfind('@');
    if (arobase == std::string_view::npos || arobase == 0)
        return std::nullopt;
    const auto utilisateur = DecodePourcents(autorite.substr(0, arobase));
    if (!utilisateur || !LisHote(autorite.substr(arobase + 1), compte))
        return std::nullopt;
    compte.utilisateur = *utilisateur;
    if (barre != std::string_view::npos && barre + 1 < adresse.size()) {
        const auto dossier = DecodePourcents(adresse.substr(barre + 1));
        if (!dossier)
            return std::nullopt;
        compte.dossier = *dossier;
    }
    return compte;
}

std::string HoteSmtp(const CompteImap& compte)
{
    return compte.smtp.hote.empty() ? compte.hote : compte.smtp.hote;
}

bool ServeurSmtpDeLAdresse(std::string_view adresse, CompteImap& compte)
{
    CompteImap lu;
    if (adresse.starts_with("smtps://")) {
        adresse.remove_prefix(8);
        lu.port = 465;
    } else if (adresse.starts_with("smtp://")) {
        adresse.remove_prefix(7);
        lu.port = 587;
        lu.tlsImplicite = false;
    } else {
        return false;
    }
    if (adresse.ends_with('/'))
        adresse.remove_suffix(1);
    if (adresse.empty() || !LisHote(adresse, lu))
        return false;
    compte.smtp = {lu.hote, lu.port, lu.tlsImplicite};
    return true;
}

std::string CleDuCompte(const CompteImap& compte)
{
    return compte.utilisateur + "@" + compte.hote + ":" + std::to_string(compte.port);
}

}  // namespace workflow
