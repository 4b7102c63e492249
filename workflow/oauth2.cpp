// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/oauth2.h"

#include <algorithm>

#include "esd/aleatoire.h"
#include "esd/base64.h"
#include "esd/requete_https.h"
#include "esd/url.h"
#include "esd/vidage_memoire.h"
#include "parsing/reponse_jeton.h"
#include "workflow/messages_connexion.h"

namespace workflow {

namespace {

// The host of an https URL, for the user's sentences.
std::string HoteDe(const std::string& url)
{
    // The scheme is dropped by its length, and the clamp to the size keeps substr from throwing on
    // a shorter text. What follows is cut at the first port, path, query or fragment sign:
    // "hote:8443/jeton" leaves "hote".
    std::string hote = url.substr(std::min(url.size(), std::string("https://").size()));
    return hote.substr(0, hote.find_first_of("/:?#"));
}

// The margin before expiry: a quarter of the lifetime, at most a minute.
std::chrono::steady_clock::time_point Renouvellement(long long expireDans)
{
    // A lifetime that is zero or negative counts as an hour. With 3600 s the margin is the full
    // minute, so renewal falls after 3540 s; with 120 s it is a quarter, 30 s, so after 90 s. The
    // steady clock keeps this right when the system time is changed.
    const auto duree = std::chrono::seconds(expireDans > 0 ? expireDans : 3600);
    return std::chrono::steady_clock::now() + duree
        - std::min<std::chrono::seconds>(duree / 4, std::chrono::minutes(1));
}

// The tokens are left empty, so valide() is false on the result of a failure.
ResultatOAuth2 Echec(IssueOAuth2 issue, std::string erreur)
{
    return {issue, {}, std::move(erreur)};
}

// A request to the token endpoint and its answer read.
ResultatOAuth2 DemandeJetons(const ClientOAuth2& client, std::vector<std::pair<std::string, std::string>> champs,
    const OptionsOAuth2& options, bool rafraichissement)
{
    // The tokens, the refresh token sent here among them, never reach a
    // core dump.
    esd::InterditVidageMemoire();
    // The caller gives only the fields of its grant; those that identify the client are added here
    // for both grants.
    champs.emplace_back("client_id", client.identifiant);
    // A client without a secret sends no client_secret field at all, rather than an empty one.
    if (!client.secret.empty())
        champs.emplace_back("client_secret", client.secret);
    esd::RequeteHttps requete;
    requete.url = client.jeton;
    requete.formulaire = esd::FormulaireUrl(champs);
    requete.autorite = options.autorite;
    requete.delai = options.delai;
    requete.continuer = options.continuer;
    const esd::ReponseHttps reponse = esd::EnvoieRequeteHttps(requete);
    const std::string hote = HoteDe(client.jeton);
    // Only the exchange itself is judged here. An answer goes on whatever its HTTP status, because
    // a refusal such as invalid_grant comes with a body that must still be read.
    switch (reponse.etat) {
    case esd::EtatHttps::Reponse:
        break;
    case esd::EtatHttps::Interrompue:
        return Echec(IssueOAuth2::Annule, messages::ConnexionAnnulee());
    case esd::EtatHttps::Certificat:
        return Echec(IssueOAuth2::Certificat, messages::CertificatServeurConnexion(hote));
    case esd::EtatHttps::HoteInconnu:
    case esd::EtatHttps::Injoignable:
    case esd::EtatHttps::Silence:
        return Echec(IssueOAuth2::Injoignable, messages::ServeurConnexionInjoignable(hote));
    default:
        return Echec(IssueOAuth2::ReponseInvalide, messages::ServeurConnexionIncomprehensible(hote));
    }
    const auto lue = parsing::LisReponseJeton(reponse.corps);
    // The grant no longer holds (invalid_grant; some servers answer a bare
    // 400): the user signs in again, once.
    const bool autorisationCaduque
        = lue ? lue->erreur == "invalid_grant" : reponse.statut == 400 && reponse.corps.empty();
    // The same refusal has two meanings: on a refresh the user has to sign in again, on a first
    // exchange the code from the browser was not accepted. This test must stay before the next
    // one, which would turn both into ReponseInvalide.
    if (autorisationCaduque)
        return Echec(rafraichissement ? IssueOAuth2::Retire : IssueOAuth2::RetourNonConforme,
            rafraichissement ? messages::AutorisationRetiree() : messages::RetourNonConforme());
    // All three conditions are needed: a 200 may carry an error, and another status may carry a
    // readable body.
    if (!lue || !lue->erreur.empty() || reponse.statut != 200)
        return Echec(IssueOAuth2::ReponseInvalide, messages::ServeurConnexionIncomprehensible(hote));
    // The lifetime is counted from now, after the answer came, so slightly later than the server
    // counts it; the margin in Renouvellement absorbs the difference.
    return {IssueOAuth2::Obtenu, {lue->jetonAcces, lue->jetonRafraichissement, Renouvellement(lue->expireDans)}, {}};
}

// Nothing when the random source fails, so that the caller stops instead of going on with an empty
// value.
std::optional<std::string> Aleatoire(std::size_t octets)
{
    const auto tirage = esd::OctetsAleatoires(octets);
    return tirage ? std::optional(esd::Base64Url(*tirage)) : std::nullopt;
}

}  // namespace

ConnexionParNavigateur::ConnexionParNavigateur(ClientOAuth2 client, std::string utilisateur)
    : client_(std::move(client)), utilisateur_(std::move(utilisateur))
{
}

bool ConnexionParNavigateur::prepare(std::string& erreur)
{
    // 32 bytes make 43 characters of Base64url, padding aside, the shortest verifier that PKCE
    // allows.
    const auto verificateur = Aleatoire(32);
    const auto etat = Aleatoire(16);
    // The port is opened only once both draws have succeeded, and the members below are set only
    // once all three have.
    if (!verificateur || !etat || !ecoute_.ouvre(client_.portRetour)) {
        erreur = messages::PortLocalIndisponible();
        return false;
    }
    verificateur_ = *verificateur;
    etat_ = *etat;
    // The port is asked of the listener once it is open, not taken from the settings. The address
    // is kept because echange() must send the very same redirect_uri.
    retour_ = "http://127.0.0.1:" + std::to_string(ecoute_.port()) + "/";
    // Only the SHA-256 of the verifier goes through the browser. The verifier itself is sent later
    // by echange(), which proves that both requests come from the same program.
    std::vector<std::pair<std::string, std::string>> champs{{"response_type", "code"},
        {"client_id", client_.identifiant}, {"redirect_uri", retour_}, {"scope", client_.portee}, {"state", etat_},
        {"code_challenge", esd::Base64Url(esd::Sha256(verificateur_))}, {"code_challenge_method", "S256"}};
    if (!utilisateur_.empty())
        champs.emplace_back("login_hint", utilisateur_);
    // An authorization address that already has a query is continued with "&". The client's own
    // parameters are appended as they stand, so they must already be URL-encoded.
    adresse_ = client_.autorisation + (client_.autorisation.find('?') == std::string::npos ? "?" : "&")
        + esd::FormulaireUrl(champs) + (client_.parametres.empty() ? "" : "&" + client_.parametres);
    return true;
}

ResultatOAuth2 ConnexionParNavigateur::termine(const OptionsOAuth2& options)
{
    // prepare() must have returned true before this: the open port, the state, the verifier and
    // the return address all come from it.
    const esd::RequeteLocale requete = ecoute_.attends(options.delaiNavigateur, options.continuer);
    switch (requete.etat) {
    case esd::EtatEcoute::Recue:
        break;
    case esd::EtatEcoute::Interrompue:
        return Echec(IssueOAuth2::Annule, messages::ConnexionAnnulee());
    case esd::EtatEcoute::Delai:
        return Echec(IssueOAuth2::Delai,
            messages::NavigateurSansReponse(std::chrono::duration_cast<std::chrono::minutes>(options.delaiNavigateur)));
    case esd::EtatEcoute::Echec:
        return Echec(IssueOAuth2::PortIndisponible, messages::PortLocalIndisponible());
    }
    // The order of the tests matters: the state first, then the code, then the error. An empty
    // code counts as none.
    ResultatOAuth2 resultat;
    // Another request's answer, or a page that never was ours: nothing is
    // exchanged, whatever it carries.
    if (ParametreDeRequete(requete.cible, "state") != etat_)
        resultat = Echec(IssueOAuth2::RetourNonConforme, messages::RetourNonConforme());
    else if (const std::string code = ParametreDeRequete(requete.cible, "code"); !code.empty())
        resultat = echange(code, options);
    else if (!ParametreDeRequete(requete.cible, "error").empty())
        resultat = Echec(IssueOAuth2::Refuse, messages::AutorisationRefusee());
    else
        resultat = Echec(IssueOAuth2::RetourNonConforme, messages::RetourNonConforme());
    const bool reussie = resultat.issue == IssueOAuth2::Obtenu;
    // The browser is answered only after the exchange, so that its page tells the real outcome and
    // not merely that the code arrived.
    ecoute_.reponds(reussie ? messages::TitreRetourReussi() : messages::TitreRetourEchoue(),
        reussie ? messages::TexteRetourReussi() : messages::TexteRetourEchoue());
    return resultat;
}

ResultatOAuth2 ConnexionParNavigateur::echange(const std::string& code, const OptionsOAuth2& options)
{
    // The final false marks a first exchange: a refused code is then reported as
    // RetourNonConforme, not as Retire.
    return DemandeJetons(client_,
        {{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", retour_},
            {"code_verifier", verificateur_}},
        options, false);
}

ResultatOAuth2 RafraichitJetons(
    const ClientOAuth2& client, const std::string& rafraichissement, const OptionsOAuth2& options)
{
    return DemandeJetons(client, {{"grant_type", "refresh_token"}, {"refresh_token", rafraichissement}}, options, true);
}

std::string CleAutorisation(const std::string& cleDuCompte)
{
    // The prefix keeps this entry apart from one stored under the account's key itself.
    return "OAuth2 " + cleDuCompte;
}

std::string ParametreDeRequete(const std::string& cible, const std::string& nom)
{
    const auto debut = cible.find('?');
    if (debut == std::string::npos)
        return {};
    // In "/?a=b&c=d" the pairs are read at 2 to 5 and 6 to 9; the position then becomes 10, past
    // the size of 9, and the loop ends.
    std::size_t position = debut + 1;
    while (position <= cible.size()) {
        const auto fin = std::min(cible.find('&', position), cible.size());
        const std::string paire = cible.substr(position, fin - position);
        const auto egal = paire.find('=');
        // The name is decoded before it is compared, and the first match wins. The cut is at the
        // first "=", so "a=b=c" gives "b=c". A pair without "=" is skipped, and a missing name
        // gives the same empty text as an empty value.
        if (egal != std::string::npos && esd::DecodeFormulaire(paire.substr(0, egal)) == nom)
            return esd::DecodeFormulaire(paire.substr(egal + 1));
        position = fin + 1;
    }
    return {};
}

}  // namespace workflow
