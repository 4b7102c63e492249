// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/messages_connexion.h"

#include "workflow/messages_communs.h"

namespace workflow::messages {

// Supplies the fixed French sentences for signing in by a provider's page and for filling in the
// account form. Nothing here keeps state or decides anything: the caller picks the sentence that
// fits the outcome, and the functions only insert a host, an account, a domain or a provider's
// name. Names that follow "de" go through De, which makes the elision. The first four texts are
// for the browser page, in pairs of title and text, one pair for success and one for failure.
std::string TitreRetourReussi()
{
    return "Talvorin : connexion autorisée";
}

std::string TexteRetourReussi()
{
    return "Vous pouvez fermer cette page et revenir à Talvorin.";
}

std::string TitreRetourEchoue()
{
    return "Talvorin : connexion non aboutie";
}

// Gives no cause on the page itself, and sends the user back to the program, where one of the
// sentences below explains it.
std::string TexteRetourEchoue()
{
    return "Revenez à Talvorin : il vous dit pourquoi et ce que vous pouvez faire.";
}

// The address stands alone on the last line, with no full stop after it, so that it can be copied
// whole.
std::string OuvrezLAdresse(const std::string& adresse)
{
    return "Ouvrez cette adresse dans votre navigateur pour autoriser Talvorin à lire ce compte :\n" + adresse;
}

std::string AttenteNavigateur()
{
    return "Autorisez Talvorin sur la page du fournisseur, ouverte dans votre navigateur…";
}

std::string ConnexionAnnulee()
{
    return "Connexion par la page du fournisseur annulée.";
}

// The parameter's type fixes the unit. A delay in seconds does not convert to minutes by itself
// and needs a duration_cast, while one in hours converts exactly.
std::string NavigateurSansReponse(std::chrono::minutes delai)
{
    return "Aucune réponse du navigateur après " + std::to_string(delai.count())
        + " minutes : la connexion par la page du fournisseur est abandonnée ; recommencez-la.";
}

// For a permission that was not given; AutorisationRetiree is for one that was given and no longer
// holds.
std::string AutorisationRefusee()
{
    return "L'accès au courrier n'a pas été autorisé sur la page du fournisseur : sans cette autorisation, Talvorin "
           "ne peut pas lire ce compte.";
}

std::string RetourNonConforme()
{
    return "Le navigateur a renvoyé une réponse qui ne correspond pas à cette demande de connexion : elle est "
           "refusée ; recommencez la connexion.";
}

std::string AutorisationRetiree()
{
    return "L'autorisation donnée à Talvorin pour ce compte a expiré ou a été retirée : connectez-vous à nouveau par "
           "la page du fournisseur.";
}

// The first of three sentences on the sign-in server: this one for no reply, the next for a reply
// that cannot be understood, the third for a certificate that is not recognised.
std::string ServeurConnexionInjoignable(const std::string& hote)
{
    return "Le serveur de connexion " + hote
        + " ne répond pas : réessayez plus tard, ou vérifiez votre connexion à Internet.";
}

std::string ServeurConnexionIncomprehensible(const std::string& hote)
{
    return "Le serveur de connexion " + hote
        + " a répondu d'une façon que Talvorin ne comprend pas : réessayez plus tard.";
}

// Promises that nothing was sent, so it fits only a failure found before the request leaves.
std::string CertificatServeurConnexion(const std::string& hote)
{
    return "Le certificat du serveur de connexion " + hote
        + " n'est pas reconnu : la connexion est refusée, rien n'a été envoyé.";
}

std::string PortLocalIndisponible()
{
    return "Talvorin ne peut pas ouvrir sur cet ordinateur le port où le navigateur revient de la page du "
           "fournisseur : fermez les autres programmes de messagerie, puis recommencez.";
}

std::string AutorisationEnregistree(const std::string& compte)
{
    return "Autorisation enregistrée dans le trousseau pour " + compte + ".";
}

// The counterpart of AutorisationEnregistree: the sign-in itself worked, but without a keyring it
// lasts only for this session.
std::string AutorisationNonGardee()
{
    return "Aucun trousseau n'est disponible sur cette session : l'autorisation n'est pas gardée, la connexion par "
           "la page du fournisseur sera redemandée à la prochaine session.";
}

std::string ConnexionParLaPageRequise(const std::string& adresse)
{
    return "Ce compte se connecte par la page de son fournisseur : autorisez d'abord Talvorin avec « talvorin-cli "
           "connecter "
        + adresse + " ».";
}

// The opposite case to ConnexionParLaPageRequise: no sign-in page is known, which leaves the
// password.
std::string ConnexionImpossibleSansFournisseur(const std::string& adresse)
{
    return "Talvorin ne connaît pas de page de connexion pour " + adresse
        + " : ce compte se connecte par mot de passe.";
}

std::string FournisseurReconnu(const std::string& nom)
{
    return "Fournisseur reconnu : " + nom + ". Les réglages ci-dessous sont remplis, et restent modifiables.";
}

std::string ReglagesDuDomaine(const std::string& domaine)
{
    return "Réglages publiés par " + domaine + " : ils sont remplis ci-dessous, et restent modifiables.";
}

std::string DomaineInconnu(const std::string& domaine)
{
    return "Aucun réglage connu pour " + domaine
        + " : indiquez le serveur, le port et la sécurité que votre fournisseur donne.";
}

// The name is used twice, as the subject of the sentence and after "votre compte", and neither
// place needs the "de" that De would add.
std::string MotDePasseDApplication(const std::string& nom)
{
    return nom
        + " refuse le mot de passe habituel du compte depuis un autre programme : créez un « mot de passe "
          "d'application » dans les réglages de sécurité de votre compte "
        + nom + " (la validation en deux étapes doit y être activée), puis saisissez-le ici.";
}

std::string SansAucunMotDePasse(const std::string& nom)
{
    return nom + " n'accepte aucun mot de passe depuis un autre programme : connectez-vous par sa page.";
}

// De turns the name into "de Gmail" or "d'Outlook.com" after "auprès". This sentence is for a
// provider that still takes an application password; the next is for one that takes none.
std::string SansIdentifiantMotDePasseDApplication(const std::string& nom)
{
    return "Cette version de Talvorin n'est pas enregistrée auprès " + De(nom)
        + " pour la connexion par sa page : utilisez un mot de passe d'application.";
}

// Needs both forms of the name: bare as the subject of "n'accepte", and through De after each
// "auprès". As neither way of signing in is left, it offers ways round instead of a setting to
// change.
std::string SansIdentifiantNiMotDePasse(const std::string& nom)
{
    return "Cette version de Talvorin n'est pas enregistrée auprès " + De(nom) + ", et " + nom
        + " n'accepte aucun mot de passe : ce compte ne peut pas être collecté par cette version. Faites suivre les "
          "réponses vers une adresse d'un autre fournisseur, ou installez une version de Talvorin enregistrée auprès "
        + De(nom) + ".";
}

// The words between quotes are written out here, so they have to stay the same as those the form
// shows for this choice.
std::string ConnexionParLaPagePossible(const std::string& nom)
{
    return "Avec « Se connecter par la page du fournisseur », vous autorisez Talvorin sur la page " + De(nom)
        + ", dans votre navigateur : aucun mot de passe n'est donné à Talvorin.";
}

// Names no account, unlike AutorisationEnregistree, and adds that the password can be left out.
std::string AutorisationGardee()
{
    return "Autorisation enregistrée dans le trousseau : aucun mot de passe n'est nécessaire.";
}

}  // namespace workflow::messages
