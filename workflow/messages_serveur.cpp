// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/messages_serveur.h"

#include "workflow/copie_locale.h"
#include "workflow/limites_imap.h"
#include "workflow/messages_communs.h"

namespace workflow::messages {

namespace {

// Puts into French the progress and the failures of collecting mail from a server, from a bad
// address or a missing password to a copy that cannot be written. ErreurConnexion turns a
// connection state into a sentence, and the other functions each cover one situation met outside
// that switch. Failures that leave earlier downloads usable end with the shared MessagesGardes.
// The functions keep no state and return new strings, so the caller chooses when and where to show
// them.
std::string MegaOctets(std::uint64_t octets)
{
    // Adding one byte less than a mebibyte before the shift rounds up, so a small message never
    // reads "0 Mo": 1 byte gives 1 Mo and 1048577 bytes give 2 Mo. Only zero stays 0.
    return std::to_string((octets + (1 << 20) - 1) >> 20) + " Mo";
}

// Begins with " ; " and ends with the full stop, so the text before it must have no closing
// punctuation.
constexpr const char* MessagesGardes
    = " ; les messages déjà téléchargés sont gardés, collectez à nouveau pour télécharger les autres.";

}  // namespace

std::string Telechargement(std::size_t faits, std::size_t total)
{
    return "Téléchargement : " + std::to_string(faits) + " / " + std::to_string(total) + " messages";
}

std::string Telechargement(std::size_t faits, std::size_t total, std::uint64_t octets, std::uint64_t octetsTotal)
{
    // Both in the unit of the total, the part arrived rounded down.
    const unsigned decalage = octetsTotal >= (1 << 20) ? 20 : 10;
    // Made in 64 bits to match the byte counts; it serves to round the total up.
    const std::uint64_t unite = std::uint64_t(1) << decalage;
    // With 1572864 bytes arrived out of 2621440, the shift is 20 and the text ends with "(1 / 3
    // Mo)": 1.5 is rounded down and 2.5 up. A total under 1048576 bytes is shown in Ko instead.
    return Telechargement(faits, total) + " (" + std::to_string(octets >> decalage) + " / "
        + std::to_string((octetsTotal + unite - 1) >> decalage) + (decalage == 20 ? " Mo)" : " Ko)");
}

std::string TelechargementInterrompu(std::size_t faits, std::size_t total)
{
    // The noun goes with the first number, so the total stands bare after "sur".
    return "Téléchargement interrompu après " + Nombre(faits, "message", "messages") + " sur " + std::to_string(total)
        + MessagesGardes;
}

std::string ErreurConnexion(esd::EtatConnexion etat, const std::string& hote, unsigned port, const std::string& raison,
    std::chrono::seconds delai)
{
    const std::string serveur = "Le serveur " + Guillemets(hote);
    // There is no default, so compilers that check enum switches can point out a new state without
    // a sentence. Cases that break reach the general sentence at the end. Only some cases use the
    // extra arguments: port for Refusee, raison for IdentifiantsRefuses, delai for Silence.
    switch (etat) {
    // An open connection is no failure; it is listed to keep the switch complete and gets the
    // general sentence if passed.
    case esd::EtatConnexion::Ouverte:
        break;
    case esd::EtatConnexion::HoteInconnu:
        return serveur + " est inconnu ; vérifiez son nom et votre connexion à Internet.";
    case esd::EtatConnexion::Injoignable:
        return serveur + " est injoignable ; vérifiez votre connexion à Internet, ou réessayez plus tard.";
    case esd::EtatConnexion::Refusee:
        // Nothing listens there: most often a server stopped or restarting,
        // seldom a wrong port, which the account's provider sets.
        return serveur + " ne répond pas sur le port " + std::to_string(port)
            + " : il est peut-être arrêté ou en maintenance. Réessayez plus tard, ou vérifiez l'adresse du serveur.";
    case esd::EtatConnexion::CertificatNonReconnu:
        return serveur
            + " présente un certificat qu'aucune autorité reconnue n'a signé ; la collecte est arrêtée pour protéger "
              "votre mot de passe. Vérifiez le nom du serveur auprès de votre fournisseur ; si le serveur est géré par "
              "votre association ou votre organisme, indiquez le fichier de son autorité de certification.";
    case esd::EtatConnexion::CertificatAutreNom:
        return serveur
            + " présente le certificat d'un autre nom ; la collecte est arrêtée pour protéger votre mot de passe. "
              "Vérifiez le nom du serveur auprès de votre fournisseur.";
    case esd::EtatConnexion::AutoriteIllisible:
        return "Le fichier de l'autorité de certification ne peut pas être lu ou ne contient aucun certificat ; "
               "indiquez le fichier (.crt ou .pem) que l'administrateur du serveur vous a donné.";
    // States that no password was sent, so this state must be reported only when the attempt
    // stopped before the login.
    case esd::EtatConnexion::ChiffrementImpossible:
        return serveur
            + " ne permet pas de chiffrer la connexion (STARTTLS) ; aucun mot de passe n'a été envoyé. Choisissez "
              "la sécurité SSL/TLS (port 993).";
    case esd::EtatConnexion::TlsTropAncien:
        return serveur
            + " ne propose que des versions de TLS antérieures à TLS 1.2, qui ne protègent plus assez votre mot de "
              "passe : la collecte est arrêtée. Demandez à son administrateur d'activer TLS 1.2 ou 1.3.";
    case esd::EtatConnexion::IdentifiantsRefuses:
        // The server's own words are added in parentheses only when it gave some, which avoids an
        // empty pair.
        return serveur + " refuse l'utilisateur ou le mot de passe"
            + (raison.empty() ? std::string() : " (" + Guillemets(raison) + ")") + " ; vérifiez-les et réessayez.";
    case esd::EtatConnexion::Silence:
        return serveur + " ne répond pas (aucune réponse en " + std::to_string(delai.count())
            + " s) ; réessayez plus tard" + MessagesGardes;
    case esd::EtatConnexion::TropLente:
        // The figure is computed from DebitPlancher, a rate in bytes per second, so the text
        // follows when that limit changes.
        return serveur + " envoie ses réponses trop lentement (moins de " + std::to_string(DebitPlancher / 1024)
            + " Ko par seconde) ; réessayez plus tard" + MessagesGardes;
    case esd::EtatConnexion::Interrompue:
        return "La connexion au serveur " + Guillemets(hote) + " a été interrompue à votre demande" + MessagesGardes;
    case esd::EtatConnexion::Coupee:
        // Shares the sentence with callers that notice the cut outside this function.
        return ConnexionCoupee(hote);
    case esd::EtatConnexion::Echec:
        break;
    }
    // Reached by Ouverte and Echec, and by a value outside the enumeration, so the function
    // returns a sentence in each case.
    return "La connexion au serveur " + Guillemets(hote) + " a échoué ; réessayez plus tard.";
}

std::string DossierServeurAbsent(const std::string& dossier)
{
    return "Le dossier " + Guillemets(dossier)
        + " n'existe pas sur le serveur ; choisissez-le dans la liste des dossiers du compte.";
}

std::string DossierServeurVide(const std::string& dossier)
{
    return "Le dossier " + Guillemets(dossier)
        + " du compte ne contient aucun message : choisissez dans la liste des dossiers du compte celui où arrivent"
          " les réponses.";
}

std::string BoiteIndisponible(const std::string& dossier, const std::string& raison)
{
    // The parenthesis is always opened here for the likely causes; the server's reason, when there
    // is one, joins them after a colon instead of opening its own as in RefusDuServeur.
    return "Le dossier " + Guillemets(dossier) + " est indisponible sur le serveur (boîte pleine ou verrouillée"
        + (raison.empty() ? std::string() : " : " + Guillemets(raison)) + ") ; réessayez plus tard.";
}

std::string RefusDuServeur(const std::string& hote, const std::string& raison)
{
    return "Le serveur " + Guillemets(hote) + " a refusé la demande"
        + (raison.empty() ? std::string() : " (" + Guillemets(raison) + ")") + MessagesGardes;
}

std::string ReponseNonConforme(const std::string& hote)
{
    return "Le serveur " + Guillemets(hote) + " a envoyé une réponse non conforme, la collecte est arrêtée"
        + MessagesGardes;
}

std::string UidValidityInstable(const std::string& hote)
{
    // IMAP message numbers hold only while UIDVALIDITY is unchanged. If it changes at each
    // opening, the local copies can no longer be matched with the server's messages, and each
    // collection would fetch them all again. MessagesGardes is left out because nothing is
    // downloaded.
    return "Le serveur " + Guillemets(hote)
        + " renumérote les messages du dossier à chaque ouverture (UIDVALIDITY) : rien n'est téléchargé, pour ne pas "
          "copier tout le dossier à chaque collecte ; signalez-le à l'administrateur du serveur.";
}

std::string ReponseDemesuree(const std::string& hote)
{
    return "Le serveur " + Guillemets(hote) + " envoie bien plus que ce qui lui a été demandé, la collecte est arrêtée"
        + MessagesGardes;
}

std::string ConnexionCoupee(const std::string& hote)
{
    return "La connexion au serveur " + Guillemets(hote) + " a été coupée" + MessagesGardes;
}

std::string MessagesNonEnvoyes(const std::string& hote, std::size_t nombre)
{
    return "Le serveur " + Guillemets(hote) + " n'a pas envoyé "
        + Nombre(nombre, "message demandé", "messages demandés") + MessagesGardes;
}

std::string CopieLocaleImpossible(const std::string& dossier)
{
    return "La copie locale des messages (" + Guillemets(dossier)
        + ") n'a pas pu être écrite ; vérifiez qu'il reste de la place et que vous avez le droit d'y écrire.";
}

std::string MiseDeCoteSupprimee(const std::string& dossier)
{
    // The number kept comes from MisesDeCoteMax, so the sentence stays in step with that constant.
    return "La plus ancienne copie locale d'une numérotation précédente du dossier (" + Guillemets(dossier)
        + ") a été supprimée : seules les " + std::to_string(MisesDeCoteMax)
        + " plus récentes sont gardées ; les réponses déjà collectées restent dans le dossier des réponses.";
}

std::string SansDossierDeDonnees()
{
    return "Aucun dossier de données n'est disponible pour la copie locale des messages ; définissez HOME ou "
           "XDG_DATA_HOME.";
}

std::string MessageTropGrand(std::uint32_t uid, std::uint64_t taille, std::uint64_t limite)
{
    // Both sizes are rounded up by MegaOctets. With a limit of exactly 25 Mo, a message one byte
    // larger reads 26 Mo, so the two figures differ.
    return Guillemets("UID " + std::to_string(uid)) + " : message de " + MegaOctets(taille)
        + ", au-delà de la limite de " + MegaOctets(limite)
        + ", laissé sur le serveur ; lisez-le dans votre messagerie.";
}

// Unlike MessageTropGrand, the message did arrive and only its saving failed, hence the advice to
// free space and collect again.
std::string MessageNonGarde(std::uint32_t uid, const std::string& dossier)
{
    return Guillemets("UID " + std::to_string(uid)) + " : message téléchargé mais pas enregistré dans "
        + Guillemets(dossier) + " ; vérifiez qu'il reste de la place, puis collectez à nouveau.";
}

std::string AdresseServeurInvalide(const std::string& adresse)
{
    return "L'adresse " + Guillemets(adresse)
        + " n'est pas celle d'un dossier de messagerie ; écrivez imaps://UTILISATEUR@SERVEUR[:PORT]/DOSSIER.";
}

// Takes no argument, so that the address and the password in it are not repeated. Such an address
// must get this sentence and not AdresseServeurInvalide, which quotes what it is given.
std::string MotDePasseDansLAdresse()
{
    return "L'adresse du dossier contient un mot de passe (après « : » dans UTILISATEUR:MOT_DE_PASSE@SERVEUR) : "
           "retirez-le de l'adresse, qui est écrite dans les rapports. Le mot de passe se garde dans le trousseau "
           "(depuis la fenêtre), se donne dans la variable TALVORIN_MOT_DE_PASSE, ou se saisit quand il est demandé.";
}

// Advice for the command line, with the keyring, the variable or a terminal; MotDePasseASaisir is
// the window's counterpart and sends the user to page 3.
std::string SansMotDePasse()
{
    return "Aucun mot de passe : enregistrez-le dans le trousseau depuis la fenêtre, définissez "
           "TALVORIN_MOT_DE_PASSE ou lancez la commande dans un terminal.";
}

std::string TrousseauIndisponible()
{
    return "Aucun trousseau de mots de passe n'est disponible sur cette session : le mot de passe est demandé à "
           "chaque collecte.";
}

std::string CompteIncomplet()
{
    return "Le compte de messagerie n'est pas complet : indiquez sur la page 3 son serveur et votre nom d'utilisateur,"
           " puis collectez à nouveau.";
}

// Tells the user that an empty field means the stored password, so the caller must treat an empty
// field that way and not as a missing password.
std::string MotDePasseDansLeTrousseau(const std::string& compte)
{
    return "Mot de passe enregistré dans le trousseau pour le compte " + Guillemets(compte)
        + " : laissez le champ vide pour l'utiliser.";
}

std::string MotDePasseOublie(const std::string& compte)
{
    return "Le mot de passe du compte " + Guillemets(compte)
        + " est retiré du trousseau : il sera demandé à la prochaine collecte.";
}

std::string MotDePasseASaisir()
{
    return "Aucun mot de passe pour ce compte : saisissez-le sur la page 3, puis collectez à nouveau.";
}

}  // namespace workflow::messages
