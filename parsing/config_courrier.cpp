// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/config_courrier.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "parsing/libxml2.h"

namespace parsing {

namespace {

// Far above any real provider list; a larger document is refused unread.
constexpr std::size_t TailleMaxDocument = 1 << 20;

struct LibereDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

bool EstElement(const xmlNode* noeud, std::string_view nom)
{
    return noeud->type == XML_ELEMENT_NODE && nom == reinterpret_cast<const char*>(noeud->name);
}

std::string Texte(const xmlNode* noeud)
{
    std::string texte;
    for (const xmlNode* enfant = noeud->children; enfant; enfant = enfant->next)
        if (enfant->type == XML_TEXT_NODE || enfant->type == XML_CDATA_SECTION_NODE)
            texte += reinterpret_cast<const char*>(enfant->content);
    const auto debut = texte.find_first_not_of(" \t\r\n");
    if (debut == std::string::npos)
        return {};
    return texte.substr(debut, texte.find_last_not_of(" \t\r\n") - debut + 1);
}

std::string Attribut(const xmlNode* noeud, const char* nom)
{
    xmlChar* valeur = xmlGetProp(noeud, reinterpret_cast<const xmlChar*>(nom));
    if (!valeur)
        return {};
    std::string texte(reinterpret_cast<const char*>(valeur));
    xmlFree(valeur);
    return texte;
}

std::string EnMinuscules(std::string texte)
{
    std::transform(texte.begin(), texte.end(), texte.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return texte;
}

std::optional<unsigned> Entier(std::string_view texte, unsigned maximum)
{
    unsigned valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size() || valeur > maximum)
        return std::nullopt;
    return valeur;
}

bool EstHttps(std::string_view url)
{
    return url.starts_with("https://") && url.size() > 8
        && std::none_of(url.begin(), url.end(), [](char c) { return c <= ' ' || c == 0x7f; });
}

// The user name holds no control character: it goes into protocol lines.
bool EstUtilisateurValide(std::string_view utilisateur)
{
    return !utilisateur.empty() && utilisateur.size() <= 320
        && std::none_of(utilisateur.begin(), utilisateur.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// <incomingServer type="imap"> or <outgoingServer type="smtp">.
std::optional<ServeurCourrier> LisServeur(const xmlNode* element)
{
    ServeurCourrier serveur;
    bool securiteLue = false;
    for (const xmlNode* enfant = element->children; enfant; enfant = enfant->next) {
        if (EstElement(enfant, "hostname")) {
            serveur.hote = EnMinuscules(Texte(enfant));
        } else if (EstElement(enfant, "port")) {
            serveur.port = Entier(Texte(enfant), 65535).value_or(0);
        } else if (EstElement(enfant, "socketType")) {
            const std::string type = Texte(enfant);
            // A plain connection is never offered: nothing goes in clear.
            if (type == "SSL")
                serveur.securite = SecuriteServeur::Tls;
            else if (type == "STARTTLS")
                serveur.securite = SecuriteServeur::Starttls;
            else
                return std::nullopt;
            securiteLue = true;
        } else if (EstElement(enfant, "username")) {
            serveur.utilisateur = Texte(enfant);
        } else if (EstElement(enfant, "authentication")) {
            const std::string mode = Texte(enfant);
            const auto connexion = mode == "OAuth2" ? std::optional(Connexion::OAuth2)
                : mode == "password-cleartext" || mode == "plain" || mode == "password-encrypted"
                ? std::optional(Connexion::MotDePasse)
                : std::nullopt;
            if (connexion
                && std::find(serveur.connexions.begin(), serveur.connexions.end(), *connexion)
                    == serveur.connexions.end())
                serveur.connexions.push_back(*connexion);
        }
    }
    if (!securiteLue || !EstHoteValide(serveur.hote) || serveur.port == 0 || !EstUtilisateurValide(serveur.utilisateur)
        || serveur.connexions.empty())
        return std::nullopt;
    return serveur;
}

std::optional<ClientOAuth2> LisOAuth2(const xmlNode* element)
{
    ClientOAuth2 client;
    for (const xmlNode* enfant = element->children; enfant; enfant = enfant->next) {
        if (EstElement(enfant, "authURL"))
            client.autorisation = Texte(enfant);
        else if (EstElement(enfant, "tokenURL"))
            client.jeton = Texte(enfant);
        else if (EstElement(enfant, "scope"))
            client.portee = Texte(enfant);
        else if (EstElement(enfant, "sasl"))
            client.mecanisme = Texte(enfant);
        else if (EstElement(enfant, "authParams"))
            client.parametres = Texte(enfant);
        else if (EstElement(enfant, "portRetour"))
            client.portRetour = Entier(Texte(enfant), 65535).value_or(0);
        else if (EstElement(enfant, "clientSecret"))
            client.secret = Texte(enfant);
        else if (EstElement(enfant, "clientId")) {
            client.identifiant = Texte(enfant);
            client.reglage = Attribut(enfant, "reglage");
        }
    }
    const bool mecanismeConnu
        = client.mecanisme.empty() || client.mecanisme == "XOAUTH2" || client.mecanisme == "OAUTHBEARER";
    const bool parametresSurs = std::all_of(
        client.parametres.begin(), client.parametres.end(), [](char c) { return c > ' ' && c < 0x7f && c != '#'; });
    if (!EstHttps(client.autorisation) || !EstHttps(client.jeton) || !mecanismeConnu || !parametresSurs)
        return std::nullopt;
    return client;
}

RythmeEnvoi LisEnvoi(const xmlNode* element)
{
    RythmeEnvoi envoi;
    envoi.parMinute = Entier(Attribut(element, "parMinute"), 1000000).value_or(0);
    envoi.parJour = Entier(Attribut(element, "parJour"), 10000000).value_or(0);
    envoi.copieEnvoyesParLeFournisseur = Attribut(element, "copieEnvoyes") == "fournisseur";
    return envoi;
}

std::optional<FournisseurCourrier> LisFournisseur(const xmlNode* element, Provenance provenance)
{
    FournisseurCourrier fournisseur;
    fournisseur.id = Attribut(element, "id");
    const bool table = provenance == Provenance::Table;
    for (const xmlNode* enfant = element->children; enfant; enfant = enfant->next) {
        if (EstElement(enfant, "domain")) {
            const std::string domaine = EnMinuscules(Texte(enfant));
            if (EstHoteValide(domaine))
                fournisseur.domaines.push_back(domaine);
        } else if (EstElement(enfant, "displayName")) {
            fournisseur.nom = Texte(enfant);
        } else if (EstElement(enfant, "incomingServer") && Attribut(enfant, "type") == "imap") {
            if (!fournisseur.imap)
                fournisseur.imap = LisServeur(enfant);
        } else if (EstElement(enfant, "outgoingServer") && Attribut(enfant, "type") == "smtp") {
            if (!fournisseur.smtp)
                fournisseur.smtp = LisServeur(enfant);
        } else if (table && EstElement(enfant, "motDePasseApplication")) {
            fournisseur.motDePasseApplication = true;
            fournisseur.pageMotDePasseApplication = Attribut(enfant, "page");
            if (!EstHttps(fournisseur.pageMotDePasseApplication))
                fournisseur.pageMotDePasseApplication.clear();
        } else if (table && EstElement(enfant, "sansMotDePasse")) {
            fournisseur.sansMotDePasse = true;
        } else if (table && EstElement(enfant, "oAuth2")) {
            fournisseur.oauth2 = LisOAuth2(enfant);
        } else if (table && EstElement(enfant, "envoi")) {
            fournisseur.envoi = LisEnvoi(enfant);
        }
    }
    if (fournisseur.domaines.empty() || (!fournisseur.imap && !fournisseur.smtp))
        return std::nullopt;
    if (fournisseur.nom.empty())
        fournisseur.nom = fournisseur.domaines.front();
    return fournisseur;
}

}  // namespace

bool EstHoteValide(std::string_view hote)
{
    if (hote.empty() || hote.size() > 253 || hote.front() == '-' || hote.front() == '.' || hote.back() == '-')
        return false;
    return std::all_of(hote.begin(), hote.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }) && hote.find("..") == std::string_view::npos;
}

std::optional<std::vector<FournisseurCourrier>> LisConfigCourrier(std::string_view xml, Provenance provenance)
{
    if (xml.size() > TailleMaxDocument)
        return std::nullopt;
    PrepareLibxml2();
    // Nothing is fetched, no entity is replaced, no DTD is loaded: a
    // document that declares one is refused below.
    constexpr int Options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    const std::unique_ptr<xmlDoc, LibereDocument> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", Options));
    if (!document || document->intSubset || document->extSubset)
        return std::nullopt;
    const xmlNode* racine = xmlDocGetRootElement(document.get());
    if (!racine || !EstElement(racine, "clientConfig"))
        return std::nullopt;
    std::vector<FournisseurCourrier> fournisseurs;
    for (const xmlNode* enfant = racine->children; enfant; enfant = enfant->next)
        if (EstElement(enfant, "emailProvider"))
            if (auto fournisseur = LisFournisseur(enfant, provenance))
                fournisseurs.push_back(std::move(*fournisseur));
    if (fournisseurs.empty())
        return std::nullopt;
    return fournisseurs;
}

}  // namespace parsing
