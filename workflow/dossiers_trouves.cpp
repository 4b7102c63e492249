// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/dossiers_trouves.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "workflow/dossier_courrier.h"
#include "workflow/messages_dossiers_trouves.h"

namespace workflow {

namespace {

// A link may make a loop, or lead out to the whole disk: the search stops
// after this many folders, far more than any mail program keeps.
constexpr std::size_t DossiersVisitesMax = 20000;

// Both arguments are taken by value, so a caller's list stays as it was: Parcourt passes the same
// `noms` again for each sibling.
std::vector<std::string> Avec(std::vector<std::string> noms, std::string nom)
{
    noms.push_back(std::move(nom));
    return noms;
}

bool TerminePar(std::string_view nom, std::string_view fin)
{
    // Strictly longer, so a name that is nothing but the ending does not match: a folder called
    // just ".sbd" is never stripped down to an empty name.
    return nom.size() > fin.size() && nom.ends_with(fin);
}

std::string Chemin(const std::string& dossier, std::string_view relatif)
{
    std::string chemin = dossier;
    std::size_t debut = 0;
    // Joined one component at a time: "snap/thunderbird/common/.thunderbird" takes four joins.
    // When no '/' is left, the end of the text closes the last component and the loop stops.
    while (debut <= relatif.size()) {
        const std::size_t fin = std::min(relatif.find('/', debut), relatif.size());
        chemin = esd::JoinsChemin(chemin, std::string(relatif.substr(debut, fin - debut)));
        debut = fin + 1;
    }
    return chemin;
}

std::size_t CompteMaildir(const std::string& dossier)
{
    // The messages being delivered, in tmp/, are not counted: a Maildir holds a message only once
    // it has been moved to new/ or cur/.
    return esd::FichiersDuDossier(esd::JoinsChemin(dossier, "cur")).size()
        + esd::FichiersDuDossier(esd::JoinsChemin(dossier, "new")).size();
}

// Thunderbird keeps an index beside each mbox; mutt's mboxes open with a
// "From " line.
bool EstMbox(const std::string& chemin)
{
    // The index is enough by itself, so an mbox that is still empty is found too. Without one, the
    // file must open with the five bytes "From "; a file that cannot be read or is shorter is no
    // mbox.
    if (esd::FichierExiste(chemin + ".msf"))
        return true;
    const auto debut = esd::LisPlage(chemin, 0, 5);
    return debut && *debut == "From ";
}

std::vector<std::string> Tries(std::vector<std::string> noms)
{
    std::sort(noms.begin(), noms.end());
    return noms;
}

// A tree of mboxes and Maildirs: Thunderbird keeps the subfolders of a folder
// in "<name>.sbd", KMail in ".<name>.directory", mutt in plain folders.
void Parcourt(const std::string& dossier, const std::vector<std::string>& noms, std::vector<DossierTrouve>& trouves,
    std::size_t& restants)
{
    // `restants` is one count shared by the whole recursion and by the later calls of
    // DossiersTrouves. Each folder entered takes one from it; at zero the search ends quietly and
    // what was found is kept.
    if (restants == 0)
        return;
    --restants;
    for (const std::string& nom : Tries(esd::FichiersDuDossier(dossier))) {
        const std::string chemin = esd::JoinsChemin(dossier, nom);
        if (!EstIndex(nom) && EstMbox(chemin))
            trouves.push_back({Avec(noms, nom), chemin, NombreDeMessagesMbox(chemin)});
    }
    for (const std::string& nom : Tries(esd::SousDossiersDuDossier(dossier))) {
        const std::string chemin = esd::JoinsChemin(dossier, nom);
        // The two containers of subfolders come before the test for hidden names, since KMail's
        // begin with a dot too. The ending is cut so that the subfolders come under their parent's
        // name: "Archives.sbd" gives "Archives" (12 - 4 characters), ".Famille.directory" gives
        // "Famille" (18 - 11, from the second character). A Maildir is listed without being
        // entered; any other visible folder is searched under its own name. The names cur, new and
        // tmp are passed over, as they are the inside of a Maildir.
        if (TerminePar(nom, ".sbd"))
            Parcourt(chemin, Avec(noms, nom.substr(0, nom.size() - 4)), trouves, restants);
        else if (nom.starts_with('.') && TerminePar(nom, ".directory"))
            Parcourt(chemin, Avec(noms, nom.substr(1, nom.size() - 11)), trouves, restants);
        else if (nom.starts_with('.') || nom == "cur" || nom == "new" || nom == "tmp")
            continue;
        else if (EstMaildir(chemin))
            trouves.push_back({Avec(noms, nom), chemin, CompteMaildir(chemin)});
        else
            Parcourt(chemin, Avec(noms, nom), trouves, restants);
    }
}

std::vector<std::string> Lignes(const std::string& texte)
{
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        // The last line needs no line break, and a final break adds no empty line: "a\r\nb\n"
        // gives "a" and "b".
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        std::string ligne = texte.substr(debut, fin - debut);
        if (ligne.ends_with('\r'))
            ligne.pop_back();
        lignes.push_back(std::move(ligne));
        debut = fin + 1;
    }
    return lignes;
}

// The profile folders that profiles.ini lists, in its order.
std::vector<std::string> ProfilsThunderbird(const std::string& racine)
{
    std::vector<std::string> profils;
    const auto texte = esd::LisFichier(esd::JoinsChemin(racine, "profiles.ini"));
    if (!texte)
        return profils;
    bool profil = false;
    bool relatif = true;
    std::string chemin;
    // A section is judged only when it ends, because Path and IsRelative may come in either order.
    // Sections that are not profiles, or that name no path, add nothing.
    const auto retiensProfil = [&] {
        if (profil && !chemin.empty())
            profils.push_back(relatif ? Chemin(racine, chemin) : chemin);
    };
    for (const std::string& ligne : Lignes(*texte)) {
        if (ligne.starts_with('[')) {
            // The section before this one is complete: it must be kept before its values are
            // reset, or they would be lost.
            retiensProfil();
            profil = ligne.starts_with("[Profile");
            relatif = true;
            chemin.clear();
        } else if (ligne.starts_with("Path=")) {
            chemin = ligne.substr(5);
        } else if (ligne.starts_with("IsRelative=")) {
            relatif = ligne.substr(11) != "0";
        }
    }
    // No header follows the last section, so it is kept here.
    retiensProfil();
    return profils;
}

// The value of a user_pref("clé", "valeur"); line of prefs.js, by key.
std::map<std::string, std::string> PreferencesThunderbird(const std::string& profil)
{
    std::map<std::string, std::string> preferences;
    const auto texte = esd::LisFichier(esd::JoinsChemin(profil, "prefs.js"));
    if (!texte)
        return preferences;
    constexpr std::string_view Debut = "user_pref(\"";
    for (const std::string& ligne : Lignes(*texte)) {
        if (!ligne.starts_with(Debut))
            continue;
        // In user_pref("a", "b"); the key ends at the second quote, the value begins after the
        // third and ends at the last one on the line. A number or a boolean has no third quote, so
        // its line is skipped. When the key never closes, finCle + 1 wraps to 0 and the second
        // search means nothing, but the test below rejects the line on finCle first. Backslash
        // escapes in the value are left as written.
        const std::size_t finCle = ligne.find('"', Debut.size());
        const std::size_t debutValeur = ligne.find('"', finCle + 1);
        const std::size_t finValeur = ligne.rfind('"');
        if (finCle == std::string::npos || debutValeur == std::string::npos || finValeur <= debutValeur)
            continue;
        preferences[ligne.substr(Debut.size(), finCle - Debut.size())]
            = ligne.substr(debutValeur + 1, finValeur - debutValeur - 1);
    }
    return preferences;
}

// Each account's name as Thunderbird shows it, by its folder relative to the
// profile ("ImapMail/imap.exemple.org").
std::map<std::string, std::string> ComptesThunderbird(const std::string& profil)
{
    const auto preferences = PreferencesThunderbird(profil);
    std::map<std::string, std::string> comptes;
    constexpr std::string_view Dossier = ".directory-rel";
    for (const auto& [cle, valeur] : preferences) {
        if (!cle.starts_with("mail.server.") || !TerminePar(cle, Dossier) || !valeur.starts_with("[ProfD]"))
            continue;
        // The two preferences of an account share a prefix: "mail.server.server1.directory-rel"
        // leads to "mail.server.server1.name". The folder is what follows the seven characters of
        // "[ProfD]". An account with no name is left out here, and AjouteThunderbird then shows
        // its folder's name.
        const auto nom = preferences.find(cle.substr(0, cle.size() - Dossier.size()) + ".name");
        if (nom != preferences.end())
            comptes[valeur.substr(7)] = nom->second;
    }
    return comptes;
}

void AjouteThunderbird(const std::string& racine, std::vector<DossierTrouve>& trouves, std::size_t& restants)
{
    for (const std::string& profil : ProfilsThunderbird(racine)) {
        const auto comptes = ComptesThunderbird(profil);
        for (const std::string sorte : {"Mail", "ImapMail"}) {
            const std::string dossier = esd::JoinsChemin(profil, sorte);
            for (const std::string& compte : Tries(esd::SousDossiersDuDossier(dossier))) {
                // The key has to be built as directory-rel writes it, with a '/' between the kind
                // of account and its folder.
                const auto nomCompte = comptes.find(sorte + '/' + compte);
                // The local folders are tested first: they get the translated label even when the
                // preferences name them.
                std::string nom = compte == "Local Folders" ? messages::DossiersLocaux()
                    : nomCompte != comptes.end()            ? nomCompte->second
                                                            : compte;
                Parcourt(esd::JoinsChemin(dossier, compte), {"Thunderbird", std::move(nom)}, trouves, restants);
            }
        }
    }
}

// Evolution's local folders are one Maildir++: the inbox at the top, each
// folder in ".<parent>.<name>".
void AjouteEvolution(const std::string& dossier, std::vector<DossierTrouve>& trouves)
{
    const std::vector<std::string> noms = {"Evolution", messages::DossiersLocaux()};
    if (EstMaildir(dossier))
        trouves.push_back({Avec(noms, messages::BoiteDeReception()), dossier, CompteMaildir(dossier)});
    // One level is enough, as Maildir++ keeps even nested folders side by side at the top. A name
    // needs a character after its dot.
    for (const std::string& nom : Tries(esd::SousDossiersDuDossier(dossier))) {
        const std::string chemin = esd::JoinsChemin(dossier, nom);
        if (nom.size() < 2 || !nom.starts_with('.') || !EstMaildir(chemin))
            continue;
        DossierTrouve trouve{noms, chemin, CompteMaildir(chemin)};
        // The dots of the folder's name become levels: ".Travail.Clients" adds "Travail", then
        // "Clients". It starts at 1 to pass the leading dot.
        for (std::size_t debut = 1; debut <= nom.size();) {
            const std::size_t fin = std::min(nom.find('.', debut), nom.size());
            trouve.noms.push_back(nom.substr(debut, fin - debut));
            debut = fin + 1;
        }
        trouves.push_back(std::move(trouve));
    }
}

}  // namespace

// Searches the programs one after the other, Thunderbird, Evolution, KMail, then mutt, each adding
// to the same list. A program that is not installed has no folders at its usual place and adds
// nothing.
std::vector<DossierTrouve> DossiersTrouves(const std::string& personnel)
{
    std::vector<DossierTrouve> trouves;
    if (personnel.empty())
        return trouves;
    std::size_t restants = DossiersVisitesMax;
    // Each program's folders as a tree: a folder, then its subfolders.
    const auto ajoute = [&trouves](const auto& parcours) {
        // An index rather than an iterator, because the search adds to the vector and may move its
        // elements.
        const auto debut = static_cast<std::ptrdiff_t>(trouves.size());
        parcours();
        // Only what this search added is sorted, so the programs keep their order. Lists of names
        // compare element by element and a shorter one comes before those it begins: {"mutt", "a"}
        // stands just before {"mutt", "a", "b"}, even though Parcourt lists a folder's files
        // before it enters any subfolder.
        std::stable_sort(trouves.begin() + debut, trouves.end(),
            [](const DossierTrouve& a, const DossierTrouve& b) { return a.noms < b.noms; });
    };
    for (const char* racine : {".thunderbird", "snap/thunderbird/common/.thunderbird",
             ".var/app/org.mozilla.Thunderbird/.thunderbird", ".mozilla-thunderbird"})
        ajoute([&] { AjouteThunderbird(Chemin(personnel, racine), trouves, restants); });
    ajoute([&] { AjouteEvolution(Chemin(personnel, ".local/share/evolution/mail/local"), trouves); });
    ajoute([&] {
        Parcourt(
            Chemin(personnel, ".local/share/local-mail"), {"KMail", messages::DossiersLocaux()}, trouves, restants);
    });
    ajoute([&] { Parcourt(Chemin(personnel, "Mail"), {"mutt"}, trouves, restants); });
    return trouves;
}

}  // namespace workflow
