// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/session_imap.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "esd/controles_bidi.h"
#include "parsing/utf7_imap.h"

namespace workflow {

namespace {

using parsing::ReponseImap;
using parsing::ValeurImap;

std::string EnCapitales(std::string texte)
{
    std::transform(texte.begin(), texte.end(), texte.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return texte;
}

template <typename Entier> std::optional<Entier> Nombre(const ValeurImap& valeur)
{
    Entier nombre = 0;
    const std::string& texte = valeur.texte;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), nombre);
    if (valeur.genre != ValeurImap::Genre::Atome || texte.empty() || erreur != std::errc()
        || fin != texte.data() + texte.size())
        return std::nullopt;
    return nombre;
}

// The server's reason for refusing the login: its last tagged NO or BAD
// among the lines libcurl saw.
std::string RaisonDuRefus(const std::vector<std::string>& lignes)
{
    std::string raison;
    for (const std::string& ligne : lignes) {
        parsing::LecteurReponsesImap lecteur(0);
        lecteur.ajoute(ligne + "\r\n");
        ReponseImap reponse;
        if (lecteur.suivante(reponse) == parsing::LecteurReponsesImap::Resultat::Complete && reponse.etiquette != "*"
            && (reponse.statut == "NO" || reponse.statut == "BAD"))
            raison = reponse.texte;
    }
    return raison;
}

ErreurImap ErreurDuCode(const std::string& code)
{
    const std::string mot = EnCapitales(code.substr(0, code.find(' ')));
    if (mot == "NONEXISTENT")
        return ErreurImap::DossierAbsent;
    if (mot == "INUSE" || mot == "OVERQUOTA" || mot == "LIMIT" || mot == "UNAVAILABLE")
        return ErreurImap::BoiteIndisponible;
    return ErreurImap::Refus;
}

// "* n FETCH (…)": its list, or nothing for another response.
const std::vector<ValeurImap>* DonneesFetch(const ReponseImap& reponse)
{
    const auto& valeurs = reponse.valeurs;
    if (reponse.etiquette != "*" || valeurs.size() != 3 || EnCapitales(valeurs[1].texte) != "FETCH"
        || valeurs[2].genre != ValeurImap::Genre::Liste)
        return nullptr;
    return &valeurs[2].liste;
}

// The value that follows the item named `nom` in a FETCH list.
const ValeurImap* Element(const std::vector<ValeurImap>& donnees, std::string_view nom)
{
    for (std::size_t i = 0; i + 1 < donnees.size(); i += 2)
        if (donnees[i].genre == ValeurImap::Genre::Atome && EnCapitales(donnees[i].texte) == nom)
            return &donnees[i + 1];
    return nullptr;
}

std::optional<std::uint32_t> UidDe(const std::vector<ValeurImap>& donnees)
{
    const ValeurImap* uid = Element(donnees, "UID");
    const auto nombre = uid ? Nombre<std::uint32_t>(*uid) : std::nullopt;
    if (!nombre || *nombre == 0)
        return std::nullopt;
    return nombre;
}

// "1:3,7" for 1, 2, 3 and 7, the UIDs being in increasing order.
std::string EnsembleDUids(const std::vector<std::uint32_t>& uids)
{
    std::string ensemble;
    for (std::size_t i = 0; i < uids.size();) {
        std::size_t j = i;
        while (j + 1 < uids.size() && uids[j + 1] == uids[j] + 1)
            ++j;
        if (!ensemble.empty())
            ensemble += ',';
        ensemble += std::to_string(uids[i]);
        if (j > i)
            ensemble += ':' + std::to_string(uids[j]);
        i = j + 1;
    }
    return ensemble;
}

bool AUnDrapeau(const ValeurImap& drapeaux, std::string_view drapeau)
{
    return std::any_of(drapeaux.liste.begin(), drapeaux.liste.end(),
        [&](const ValeurImap& valeur) { return EnCapitales(valeur.texte) == drapeau; });
}

// Without control characters (U+0000 to U+001F, U+007F to U+009F) nor
// controls of direction: the user would not read the name the server has.
bool NomAffichable(std::string_view nom)
{
    for (std::size_t i = 0; i < nom.size(); ++i) {
        const auto octet = static_cast<unsigned char>(nom[i]);
        const bool c1 = octet == 0xc2 && i + 1 < nom.size() && static_cast<unsigned char>(nom[i + 1]) < 0xa0;
        if (octet < 0x20 || octet == 0x7f || c1 || esd::LongueurControleBidi(nom.substr(i)) > 0)
            return false;
    }
    return true;
}

// A folder of a LIST response as the user reads it; nothing for a name that
// cannot be selected or shown without ambiguity.
std::optional<DossierImap> DossierListe(const ReponseImap& reponse, char& separateur)
{
    const auto& valeurs = reponse.valeurs;
    if (reponse.etiquette != "*" || valeurs.size() != 4 || EnCapitales(valeurs[0].texte) != "LIST"
        || valeurs[1].genre != ValeurImap::Genre::Liste)
        return std::nullopt;
    separateur
        = valeurs[2].genre == ValeurImap::Genre::Chaine && valeurs[2].texte.size() == 1 ? valeurs[2].texte[0] : '\0';
    if (AUnDrapeau(valeurs[1], "\\NOSELECT") || AUnDrapeau(valeurs[1], "\\NONEXISTENT"))
        return std::nullopt;
    const std::string& nomServeur = valeurs[3].texte;
    if (nomServeur.empty() || !parsing::ChaineImapPermise(nomServeur))
        return std::nullopt;
    auto nom = parsing::DecodeUtf7Imap(nomServeur);
    if (!nom || (separateur != '/' && nom->find('/') != std::string::npos) || !NomAffichable(*nom))
        return std::nullopt;
    if (separateur)
        std::replace(nom->begin(), nom->end(), separateur, '/');
    return DossierImap{*nom, nomServeur};
}

}  // namespace

esd::EtatConnexion SessionImap::ouvre(const esd::ParametresConnexion& parametres)
{
    delai_ = parametres.delai;
    etat_ = connexion_.ouvre(parametres);
    if (etat_ != esd::EtatConnexion::Ouverte) {
        erreur_ = ErreurImap::Connexion;
        if (etat_ == esd::EtatConnexion::IdentifiantsRefuses)
            raison_ = RaisonDuRefus(connexion_.lignesServeur());
    }
    return etat_;
}

bool SessionImap::echoue(ErreurImap erreur)
{
    if (erreur_ == ErreurImap::Aucune)
        erreur_ = erreur;
    return false;
}

std::string SessionImap::envoie(const std::string& commande)
{
    if (erreur_ != ErreurImap::Aucune)
        return {};
    std::string etiquette = "t" + std::to_string(++numero_);
    etat_ = connexion_.envoie(etiquette + " " + commande + "\r\n");
    if (etat_ != esd::EtatConnexion::Ouverte) {
        echoue(ErreurImap::Connexion);
        return {};
    }
    return etiquette;
}

bool SessionImap::attends(const std::string& etiquette, std::uint64_t limite,
    const std::function<void(ReponseImap&)>& vue, bool jusquALaSuite)
{
    // After a refusal the next answer is read as usual; after a broken
    // stream, nothing more is.
    const bool rompu = erreur_ == ErreurImap::Connexion || erreur_ == ErreurImap::ReponseMalformee
        || erreur_ == ErreurImap::ReponseDemesuree;
    if (etiquette.empty() || rompu)
        return false;
    const auto debut = std::chrono::steady_clock::now();
    std::uint64_t recus = 0;
    lecteur_.fixeLimiteLitteral(static_cast<std::size_t>(std::min(limite, TailleMaxMessageImap + MargeReponse)));
    ReponseImap reponse;
    while (true) {
        switch (lecteur_.suivante(reponse)) {
        case parsing::LecteurReponsesImap::Resultat::Malformee:
            return echoue(lecteur_.litteralTropLong() ? ErreurImap::ReponseDemesuree : ErreurImap::ReponseMalformee);
        case parsing::LecteurReponsesImap::Resultat::Incomplete:
            // However it drips, the answer is whole by a deadline that grows
            // with what came.
            connexion_.fixeEcheance(debut + delai_ + std::chrono::milliseconds(recus * 1000 / DebitPlancher));
            recu_.clear();
            etat_ = connexion_.recois(recu_);
            if (etat_ != esd::EtatConnexion::Ouverte)
                return echoue(ErreurImap::Connexion);
            recus += recu_.size();
            if (recus > limite)
                return echoue(ErreurImap::ReponseDemesuree);
            lecteur_.ajoute(recu_);
            continue;
        case parsing::LecteurReponsesImap::Resultat::Complete:
            break;
        }
        if (jusquALaSuite && reponse.etiquette == "+")
            return true;
        if (reponse.etiquette == etiquette) {
            if (reponse.statut == "OK")
                return true;
            if (erreur_ == ErreurImap::Aucune) {
                raison_ = reponse.texte;
                codeRefus_ = reponse.code;
            }
            return echoue(ErreurDuCode(reponse.code));
        }
        vue(reponse);
        if (erreur_ != ErreurImap::Aucune)
            return false;
    }
}

bool SessionImap::ajoute(const std::string& nomServeur, const std::string& octets)
{
    const std::string etiquette = envoie(
        "APPEND " + parsing::ChaineImapQuotee(nomServeur) + " (\\Seen) {" + std::to_string(octets.size()) + "}");
    // The server's go-ahead for the literal, then its answer to the whole.
    if (!attends(
            etiquette, MargeReponse, [](ReponseImap&) {}, true))
        return false;
    etat_ = connexion_.envoie(octets + "\r\n");
    if (etat_ != esd::EtatConnexion::Ouverte)
        return echoue(ErreurImap::Connexion);
    return attends(etiquette, MargeReponse, [](ReponseImap&) {});
}

std::string SessionImap::listeDossiers(const std::string& motif, std::vector<DossierImap>* dossiers)
{
    char separateur = '\0';
    std::size_t listes = 0;
    const std::uint64_t limite = DossiersMaxCompte * (NomMaxDossier + OctetsParMessageListe) + MargeReponse;
    attends(envoie("LIST \"\" " + parsing::ChaineImapQuotee(motif)), limite, [&](ReponseImap& reponse) {
        char separateurDuNom = '\0';
        auto dossier = DossierListe(reponse, separateurDuNom);
        if (dossier && ++listes > DossiersMaxCompte) {
            echoue(ErreurImap::ReponseDemesuree);
            return;
        }
        if (dossier && dossiers && dossier->nomServeur.size() <= NomMaxDossier)
            dossiers->push_back(std::move(*dossier));
        if (reponse.valeurs.size() == 4 && EnCapitales(reponse.valeurs[0].texte) == "LIST")
            separateur = separateurDuNom;
    });
    return std::string(separateur ? 1 : 0, separateur);
}

std::vector<DossierImap> SessionImap::dossiers()
{
    std::vector<DossierImap> dossiers;
    listeDossiers("*", &dossiers);
    return dossiers;
}

std::string SessionImap::nomServeur(const std::string& dossier)
{
    std::string nom = dossier;
    // Only a sub-folder needs the server's separator, which costs a round trip.
    if (nom.find('/') != std::string::npos) {
        const std::string separateur = listeDossiers("", nullptr);
        if (separateur.empty())
            return {};
        if (separateur != "/") {
            if (nom.find(separateur) != std::string::npos)
                return {};
            std::replace(nom.begin(), nom.end(), '/', separateur[0]);
        }
    }
    auto encode = parsing::EncodeUtf7Imap(nom);
    return encode ? *encode : std::string();
}

bool SessionImap::examine(const std::string& nomServeur, std::uint32_t depuis, EtatDossierImap& etat)
{
    // Both commands leave at once: a folder with nothing new costs one round trip.
    const std::string examen = envoie("EXAMINE " + parsing::ChaineImapQuotee(nomServeur));
    const std::string tailles
        = envoie("UID FETCH " + std::to_string(std::max<std::uint32_t>(depuis, 1)) + ":* (UID RFC822.SIZE)");
    // The sizes are bounded by the number of messages the folder announces.
    std::size_t existants = 0;
    const auto compteExistants = [&](const ReponseImap& reponse) {
        if (reponse.etiquette == "*" && reponse.valeurs.size() == 2
            && EnCapitales(reponse.valeurs[1].texte) == "EXISTS")
            existants = std::min(MessagesMaxDossier, Nombre<std::size_t>(reponse.valeurs[0]).value_or(existants));
    };
    const bool examine = attends(examen, MargeReponse, [&](ReponseImap& reponse) {
        compteExistants(reponse);
        if (EnCapitales(reponse.code).starts_with("UIDVALIDITY ")) {
            ValeurImap valeur{ValeurImap::Genre::Atome, reponse.code.substr(12), {}};
            etat.uidValidity = Nombre<std::uint32_t>(valeur).value_or(0);
        }
    });
    // Servers that give no code for a folder they cannot open mean, in
    // practice, one that does not exist; a locked one says so with its code,
    // and so does one the server fails to read ([SERVERBUG], [NOPERM]…).
    if (!examine && erreur_ == ErreurImap::Refus && codeRefus_.empty())
        erreur_ = ErreurImap::DossierAbsent;
    std::size_t fetchs = 0;
    const bool liste = attends(tailles, MargeReponse + existants * OctetsParMessageListe, [&](ReponseImap& reponse) {
        compteExistants(reponse);
        const auto* donnees = DonneesFetch(reponse);
        if (!donnees)
            return;
        if (++fetchs > existants) {
            echoue(ErreurImap::ReponseDemesuree);
            return;
        }
        const auto uid = UidDe(*donnees);
        const ValeurImap* taille = Element(*donnees, "RFC822.SIZE");
        const auto octets = taille ? Nombre<std::uint64_t>(*taille) : std::nullopt;
        if (uid && octets && *uid >= depuis)
            etat.messages.emplace_back(*uid, *octets);
    });
    if (examine && etat.uidValidity == 0)
        return echoue(ErreurImap::ReponseMalformee);
    std::sort(etat.messages.begin(), etat.messages.end());
    etat.messages.erase(std::unique(etat.messages.begin(), etat.messages.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
        etat.messages.end());
    tailles_.clear();
    for (const auto& [uid, taille] : etat.messages)
        tailles_.emplace(uid, taille);
    return examine && liste;
}

std::string SessionImap::demande(const std::vector<std::uint32_t>& uids)
{
    for (const std::uint32_t uid : uids) {
        const auto taille = tailles_.find(uid);
        const std::uint64_t octets
            = (taille == tailles_.end() ? TailleMaxMessageImap : taille->second) + OctetsParMessageTelecharge;
        if (attendus_.emplace(uid, octets).second)
            octetsAttendus_ += octets;
    }
    return envoie("UID FETCH " + EnsembleDUids(uids) + " (BODY.PEEK[])");
}

bool SessionImap::recoit(
    const std::string& etiquette, const std::function<bool(std::uint32_t uid, const std::string& octets)>& recu)
{
    // Batches in flight may be answered together: the bound is that of all.
    return attends(etiquette, octetsAttendus_ + MargeReponse, [&](ReponseImap& reponse) {
        const auto* donnees = DonneesFetch(reponse);
        const ValeurImap* corps = donnees ? Element(*donnees, "BODY[]") : nullptr;
        const auto uid = donnees ? UidDe(*donnees) : std::nullopt;
        // A UID never demanded, or sent twice, is left aside.
        const auto attendu = uid ? attendus_.find(*uid) : attendus_.end();
        if (!corps || corps->genre != ValeurImap::Genre::Chaine || attendu == attendus_.end())
            return;
        octetsAttendus_ -= attendu->second;
        attendus_.erase(attendu);
        if (!recu(*uid, corps->texte)) {
            etat_ = esd::EtatConnexion::Interrompue;
            echoue(ErreurImap::Connexion);
        }
    });
}

void SessionImap::termine()
{
    attends(envoie("LOGOUT"), MargeReponse, [](ReponseImap&) {});
}

}  // namespace workflow
