// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/messages.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "esd/erreur_systeme.h"
#include "parsing/limites.h"
#include "workflow/comptes_collecte.h"
#include "workflow/messages_communs.h"

namespace workflow::messages {

namespace {

// "a, b et c"; nothing for no parts.
std::string Enumeration(const std::vector<std::string>& parties)
{
    // Three parts "a", "b", "c" take "", then ", ", then " et ", which gives "a, b et c".
    std::string texte;
    // The test for the first part comes before the test for the last. A single part is both, and
    // must be given no " et " in front of it.
    for (std::size_t i = 0; i < parties.size(); ++i)
        texte += (i == 0 ? "" : i + 1 == parties.size() ? " et " : ", ") + parties[i];
    return texte;
}

// The parts of a count that are not zero, each its number before its words,
// in the singular or the plural.
struct Partie {
    // Decides both whether the part appears at all and, through Nombre, whether its words are
    // singular or plural.
    std::size_t nombre;
    // Both wordings are views and own nothing: the text behind them has to live until
    // PartiesNonNulles has copied it into its result. String literals meet this without further
    // care.
    std::string_view singulier;
    std::string_view pluriel;
};
// Keeps the order of the list it is given, so the caller's order is the order of the sentence. The
// result owns its strings and may outlive the list.
std::vector<std::string> PartiesNonNulles(std::initializer_list<Partie> parties)
{
    std::vector<std::string> textes;
    for (const Partie& partie : parties)
        if (partie.nombre > 0)
            textes.push_back(Nombre(partie.nombre, partie.singulier, partie.pluriel));
    return textes;
}

// `source` follows "Collecte " directly, so it must bring its own "du". An empty
// `dossierCorrigible` drops the whole "dans" part rather than show empty quotes: "Collecte du
// courrier :" against "Collecte du dossier « A » dans « B » :".
std::string EnTeteCollecte(const std::string& source, const std::string& dossierCorrigible)
{
    return "Collecte " + source + (dossierCorrigible.empty() ? "" : " dans " + Guillemets(dossierCorrigible)) + " :";
}

}  // namespace

// With no mail folder chosen the line falls back to the general "du courrier", unquoted because it
// names no folder.
std::string DebutCollecte(const std::string& dossierCourrier, const std::string& dossierCorrigible)
{
    return EnTeteCollecte(
        dossierCourrier.empty() ? "du courrier" : "du dossier " + Guillemets(dossierCourrier), dossierCorrigible);
}

std::string DebutCollecteServeur(
    const std::string& dossier, const std::string& compte, const std::string& dossierCorrigible)
{
    return EnTeteCollecte("du dossier " + Guillemets(dossier) + " du compte " + Guillemets(compte), dossierCorrigible);
}

std::string DossierCree(const std::string& dossier)
{
    return "Dossier créé: \"" + dossier + "\".";
}

// The "(s)" serves every count, so this line does not go through Nombre as the other counts do.
std::string CompteCollecte(std::size_t compteur)
{
    return std::to_string(compteur) + " courriel(s) collecté(s).";
}

// A fragment without capital or full stop, fit to stand between the parentheses that LigneRapport
// puts round `detail` for Raison::Demesure. The figures are worked out from the parser's own
// limits, so the sentence follows when a limit changes; a limit that is not a whole number of Ko
// or Mo would be shown rounded down.
std::string Demesure(parsing::Exces exces)
{
    if (exces == parsing::Exces::EnTete)
        return "une ligne d'en-tête de plus de " + std::to_string(parsing::TailleEnTeteMax / 1024) + " Ko";
    return "un texte de réponse de plus de " + std::to_string(parsing::TailleTexteMax / (1024 * 1024)) + " Mo";
}

// What `detail` holds depends on `raison`: the sender for DejaClassee, the limit passed for
// Demesure, the refused name for NomRefuse, the answer file for EcritureImpossible. The other
// reasons ignore it. A new reason needs its case here and in AutresLignes.
std::string LigneRapport(const std::string& message, Raison raison, const std::string& detail, int erreur)
{
    const std::string debut = Guillemets(message) + " : ";
    // There is no default case, which lets a compiler that checks switches over enumerations point
    // out a Raison left unhandled.
    switch (raison) {
    // `detail` serves twice, bare and with ".txt" added, so it must come without the extension:
    // "x" gives "réponse de x" and "fichier « x.txt »". The user is told to delete that very file,
    // so the name must be the one on disk.
    case Raison::DejaClassee:
        return debut + "réponse de " + detail + " déjà classée (fichier " + Guillemets(detail + ".txt")
            + ") ; pour prendre celle-ci à la place, supprimez ce fichier et collectez à nouveau.";
    case Raison::SansChamp:
        return debut + "aucun champ de questionnaire (-| … |-), message laissé de côté.";
    case Raison::SansExpediteur:
        return debut + "aucune ligne d'expéditeur (From:), message laissé de côté.";
    case Raison::PasUnCourriel:
        return debut + "ce n'est pas un courriel, fichier laissé de côté.";
    case Raison::Illisible:
        return debut
            + "message illisible en entier (ouvert ailleurs, sans droit de lecture, ou changé par la messagerie"
              " pendant la lecture) ; il n'est pas classé : collectez à nouveau.";
    case Raison::Demesure:
        return debut + "message démesuré (" + detail
            + "), laissé de côté : aucune vraie réponse n'est si longue ; ouvrez-le dans votre messagerie et,"
              " s'il en contient une, classez-la à la main.";
    case Raison::NomRefuse:
        return debut + "référence ou expéditeur refusé comme nom de fichier (" + Guillemets(detail)
            + ") ; corrigez le message ou classez la réponse à la main.";
    // The one case that reads `erreur`. The declaration gives it 0 by default, so a caller
    // reporting a failed write has to pass the real number for the explanation to mean anything.
    case Raison::EcritureImpossible:
        return debut + "le fichier de réponse " + Guillemets(detail)
            + " n'a pas pu être écrit : " + esd::ExpliqueErreur(erreur);
    }
    // Reached only by a value that is none of the enumerators; the line then still names the
    // message.
    return debut;
}

// Closes a list that was cut short: `nombre` counts the messages left out, not all those of the
// reason. With SansChamp, 1 gives "… et 1 autre sans champ." and 3 gives "… et 3 autres sans
// champ."
std::string AutresLignes(std::size_t nombre, Raison raison)
{
    // Captures by reference, which holds because it is called only before this function returns.
    // It adds no full stop: each wording passed to it carries its own.
    const auto autres = [&](std::string_view singulier, std::string_view pluriel) {
        return "… et " + Nombre(nombre, singulier, pluriel);
    };
    switch (raison) {
    case Raison::DejaClassee:
        return autres("autre déjà classé.", "autres déjà classés.");
    case Raison::SansChamp:
        return autres("autre sans champ.", "autres sans champ.");
    case Raison::SansExpediteur:
        return autres("autre sans expéditeur.", "autres sans expéditeur.");
    case Raison::PasUnCourriel:
        return autres("autre qui n'est pas un courriel.", "autres qui ne sont pas des courriels.");
    case Raison::Illisible:
        return autres("autre illisible.", "autres illisibles.");
    case Raison::Demesure:
        return autres("autre démesuré.", "autres démesurés.");
    case Raison::NomRefuse:
        return autres("autre au nom refusé.", "autres au nom refusé.");
    case Raison::EcritureImpossible:
        return autres(
            "autre dont la réponse n'a pas pu être écrite.", "autres dont la réponse n'a pas pu être écrite.");
    }
    return autres("autre.", "autres.");
}

// Works on two levels: the answers are joined by commas and "et" into one part, then the parts are
// set apart by semicolons. With 10 read, 5 filed now, 2 filed before, no other answer, 3 without
// answer of which 1 failed, and no unread entry: "Bilan : 10 messages lus : 5 réponses classées
// maintenant et 2 déjà dans le dossier « Corrigible » ; 2 laissés de côté ; 1 à collecter à
// nouveau."
std::string BilanCollecte(const ComptesCollecte& comptes)
{
    std::vector<std::string> parties;
    const std::string reponses = Enumeration(PartiesNonNulles({
        {comptes.classeesMaintenant, "réponse classée maintenant", "réponses classées maintenant"},
        {comptes.classeesAvant, "déjà dans le dossier « Corrigible »", "déjà dans le dossier « Corrigible »"},
        {comptes.dejaClassees(), "autre réponse d'un expéditeur déjà classé, non prise",
            "autres réponses d'un expéditeur déjà classé, non prises"},
    }));
    // When all three counts are zero the enumeration is empty, and adding it would leave a
    // separator with nothing after it.
    if (!reponses.empty())
        parties.push_back(reponses);
    // The loop keeps the returned vector alive until it ends, and the reference is not const so
    // that each string can be moved out of it.
    for (std::string& autre : PartiesNonNulles({
             {comptes.sansReponse() - comptes.echecs(), "laissé de côté", "laissés de côté"},
             {comptes.echecs(), "à collecter à nouveau", "à collecter à nouveau"},
             {comptes.nonLues, "autre entrée du dossier non lue", "autres entrées du dossier non lues"},
         }))
        parties.push_back(std::move(autre));
    std::string bilan = "Bilan : " + Nombre(comptes.lus, "message lu", "messages lus");
    // The first part follows a colon, the later ones a semicolon. With no part at all the summary
    // is just "Bilan : 0 message lu."
    for (std::size_t i = 0; i < parties.size(); ++i)
        bilan += (i == 0 ? " : " : " ; ") + parties[i];
    return bilan + ".";
}

// Entries the user can do something about, a subfolder or one without access, come with advice;
// the others are only said to be left aside.
std::string LigneNonLue(const std::string& entree, RaisonNonLue raison)
{
    const std::string debut = Guillemets(entree) + " : ";
    switch (raison) {
    case RaisonNonLue::SousDossier:
        return debut + "sous-dossier, non parcouru ; choisissez-le lui-même pour collecter ses messages.";
    case RaisonNonLue::BoucleDeLiens:
        return debut + "lien symbolique qui mène à lui-même (boucle de liens), laissé de côté.";
    case RaisonNonLue::LienSansCible:
        return debut + "lien symbolique vers un fichier qui n'existe plus, laissé de côté.";
    case RaisonNonLue::Fifo:
        return debut + "tube nommé (FIFO), ce n'est pas un fichier de message, laissé de côté.";
    case RaisonNonLue::Socket:
        return debut + "socket, ce n'est pas un fichier de message, laissé de côté.";
    case RaisonNonLue::Peripherique:
        return debut + "fichier de périphérique, ce n'est pas un fichier de message, laissé de côté.";
    case RaisonNonLue::Inaccessible:
        return debut + "entrée inaccessible ; vérifiez que vous avez le droit de l'ouvrir, puis collectez à nouveau.";
    }
    return debut;
}

// Takes no reason, unlike AutresLignes: the entries past those shown are counted together,
// whatever kept them from being read.
std::string AutresNonLues(std::size_t nombre)
{
    return "… et " + Nombre(nombre, "autre entrée du dossier non lue.", "autres entrées du dossier non lues.");
}

// Only `faits` governs a noun, so only it needs Nombre: "après 1 message sur 40".
std::string CollecteInterrompue(std::size_t faits, std::size_t total)
{
    return "Collecte interrompue après " + Nombre(faits, "message", "messages") + " sur " + std::to_string(total) + ".";
}

// The page numbers in this and the following sentences are written out in the text. If the
// window's pages change order, each of them has to be changed by hand.
std::string DossierCourrierVide()
{
    return "Aucun dossier de courrier n'est choisi : choisissez sur la page 3 le dossier où votre messagerie range les "
           "réponses.";
}

std::string DossierCorrigibleVide()
{
    return "Aucun dossier « Corrigible » n'est choisi : choisissez-le sur la page 1, puis collectez à nouveau.";
}

std::string DossierCorrigibleAbsent(const std::string& dossier)
{
    return "Le dossier « Corrigible » " + Guillemets(dossier)
        + " n'existe pas : créez-le ou choisissez-en un autre sur la page 1, puis collectez à nouveau.";
}

std::string DossierCorrigibleEnLectureSeule(const std::string& dossier)
{
    return "Le dossier « Corrigible » " + Guillemets(dossier)
        + " ne peut pas être modifié : vérifiez que vous avez le droit d'y écrire, puis collectez à nouveau.";
}

std::string DossierCourrierAbsent(const std::string& dossier)
{
    return "Le dossier de courrier " + Guillemets(dossier)
        + " n'existe pas : choisissez sur la page 3 le dossier où votre messagerie range les réponses.";
}

std::string DossierCourrierIllisible(const std::string& dossier)
{
    return "Le dossier de courrier " + Guillemets(dossier)
        + " ne peut pas être lu : vérifiez que vous avez le droit de l'ouvrir.";
}

// Speaks of subfolders because mail kept one level down would make the chosen folder look empty;
// LigneNonLue gives the same advice for a single subfolder.
std::string DossierCourrierSansFichier(const std::string& dossier)
{
    return "Le dossier de courrier " + Guillemets(dossier)
        + " ne contient aucun fichier de message (ses sous-dossiers ne sont pas parcourus) :"
          " choisissez le dossier qui contient les messages eux-mêmes.";
}

// The angle brackets are added here, so `messageId` is expected without them. A message that has
// no Message-ID is known by its rank alone.
std::string MessageDeMbox(const std::string& fichier, std::size_t rang, const std::string& messageId)
{
    std::string nom = fichier + ", message n° " + std::to_string(rang);
    if (!messageId.empty())
        nom += " <" + messageId + ">";
    return nom;
}

// Borrows the count from ReponsesDansLeTableau so that both say it alike. That text ends without a
// full stop, which is added here.
std::string BilanDepouillement(const std::string& dossier, int reponses)
{
    return "Dépouillement de " + Guillemets(dossier) + " : " + ReponsesDansLeTableau(reponses) + ".";
}

// Tells two reasons apart: false means that no field was found. A file that could not be read has
// its own sentence in FichierNonLu.
std::string FichierSansLigne(const std::string& fichier, bool sansExpediteur)
{
    return Guillemets(fichier) + " : pas de ligne au tableau ("
        + (sansExpediteur ? "aucune ligne d'expéditeur From:" : "aucun champ de questionnaire") + ").";
}

std::string FichierNonLu(const std::string& fichier)
{
    return Guillemets(fichier)
        + " : pas de ligne au tableau (le fichier n'a pas pu être lu ; vérifiez qu'il est lisible, puis dépouillez à "
          "nouveau).";
}

std::string DepouillementInterrompu(std::size_t faits, std::size_t total)
{
    return "Dépouillement interrompu après " + Nombre(faits, "fichier", "fichiers") + " sur " + std::to_string(total)
        + " : le tableau ne montre que ces fichiers.";
}

std::string DossierADepouillerAbsent(const std::string& dossier)
{
    return "Le dossier " + Guillemets(dossier)
        + " n'existe pas : choisissez sur la page 4 un dossier de "
          "référence du dossier Corrigible.";
}

std::string DossierADepouillerVide()
{
    return "Aucun dossier à dépouiller n'est choisi : choisissez sur la page 4 un dossier de référence du dossier "
           "Corrigible (icône à droite du champ).";
}

std::string TableauGarde()
{
    return "Rien n'a été dépouillé : le tableau reste tel qu'il était.";
}

// A negative count is brought up to 0 before the cast, since -1 as a std::size_t would become an
// enormous number. So -1 and 0 both give "0 réponse dans le tableau".
std::string ReponsesDansLeTableau(int reponses)
{
    return Nombre(static_cast<std::size_t>(std::max(reponses, 0)), "réponse", "réponses") + " dans le tableau";
}

std::string CheminsEnregistres(const std::string& fichier)
{
    return "Chemins des dossiers enregistrés dans " + Guillemets(fichier) + ".";
}

// `dossiers` is one text that already lists the places, so it goes in as it is, without quotes.
std::string ManuelIntrouvable(const std::string& dossiers)
{
    return "Le manuel de Talvorin est introuvable (cherché dans " + dossiers
        + ") : réinstaller le paquet talvorin, ou lire les pages d'aide de chaque onglet.";
}

std::string CheminsNonEnregistres(const std::string& fichier, int erreur)
{
    // Left without final punctuation, because either a full stop or a colon and the explanation
    // follows.
    const std::string echec = "ERREUR à l'enregistrement du fichier \"" + fichier + "\"";
    // 0 means that the system gave no reason, and explaining it would only mislead.
    return erreur == 0 ? echec + "." : echec + " : " + esd::ExpliqueErreur(erreur);
}

std::string TableauEnregistre(const std::string& fichier)
{
    return "Tableau enregistré dans " + Guillemets(fichier) + ".";
}

std::string ProgrammeAuxiliaireAbsent(const std::string& chemin, int erreur)
{
    return "Le programme " + Guillemets(chemin)
        + ", par lequel talvorin-cli collecte, relance et fait le rapport, n'a pas pu être lancé : "
        + esd::ExpliqueErreur(erreur) + " ; réinstallez Talvorin.";
}

}  // namespace workflow::messages
