// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/interroges.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "esd/chemins.h"
#include "esd/casse.h"
#include "esd/ecrivain.h"
#include "esd/lecteur.h"
#include "esd/nettoyage.h"
#include "parsing/jeu_caracteres.h"
#include "parsing/message_mime.h"
#include "workflow/messages_resultats.h"

namespace workflow {

namespace {

// Collects the addresses of the people asked from pasted text, CSV, vCard or a sent message, keeps
// the list in a file of a folder, and sets it against the senders of a tally table. The readers
// cut their input into pieces, find addresses with AdressesDuTexte and add them through a Recueil,
// which drops repeats by the key from CleDAdresse. A line, record or card without an address is in
// general noted in illisibles and the reading goes on. CompareAuxReponses uses the same key for
// people and senders, so a change to CleDAdresse alters both.
bool CaractereDAdresse(char c)
{
    // Where char is signed, bytes from 0x80 up would be negative and fail the comparison. They are
    // accepted so that accented letters in UTF-8 stay inside an address.
    const auto octet = static_cast<unsigned char>(c);
    return octet >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::strchr("!#$%&'*+-/=?^_`{|}~.", c) != nullptr;
}

bool DomaineValide(std::string_view domaine)
{
    // The search for a dot comes first and fails on an empty domain, so front() is not reached
    // without a character. A bare host name such as localhost is turned down for want of a dot.
    return domaine.find('.') != std::string_view::npos && domaine.front() != '.' && domaine.front() != '-'
        && domaine.find("..") == std::string_view::npos
        && domaine.find_first_of("!#$%&'*+/=?^_`{|}~") == std::string_view::npos;
}

// Adds the addresses of `trouvees` that the list does not hold yet.
class Recueil {
public:
    explicit Recueil(ListeInterroges& liste) : liste_(liste)
    {
        // The keys start from what the list already holds, so adding to a filled list does not
        // repeat its people.
        for (const std::string& adresse : liste.adresses)
            cles_.insert(CleDAdresse(adresse));
    }
    void ajoute(const std::string& adresse, std::string_view nom = {})
    {
        // The first spelling met stays, with its name: a later one that differs only by the case
        // of its letters A to Z is dropped, even if it brings a name the first one lacked.
        if (cles_.insert(CleDAdresse(adresse)).second) {
            liste_.adresses.push_back(adresse);
            // Brings noms to one less than adresses before the name goes in, so that noms[i]
            // belongs to adresses[i] even when the list came with fewer names.
            liste_.noms.resize(liste_.adresses.size() - 1);
            liste_.noms.emplace_back(nom);
        }
    }
    // An address that is never added, whatever comes later.
    void exclut(const std::string& adresse) { cles_.insert(CleDAdresse(adresse)); }
    void illisible(std::size_t ligne, std::string_view raison)
    {
        liste_.illisibles.push_back(messages::LigneIllisible(ligne, raison));
    }

private:
    // Held by reference: the list has to outlive the Recueil, so the readers declare it first.
    ListeInterroges& liste_;
    std::unordered_set<std::string> cles_;
};

std::string EnUtf8(std::string_view octets)
{
    // A byte order mark chooses the decoding and is taken off. Left in place, it would cling to
    // the first word: a vCard's BEGIN would not be recognised, and an address at the very start
    // would keep the mark as part of itself.
    if (octets.starts_with("\xFF\xFE"))
        return parsing::TexteEnUtf8(octets.substr(2), "UTF-16LE");
    if (octets.starts_with("\xFE\xFF"))
        return parsing::TexteEnUtf8(octets.substr(2), "UTF-16BE");
    if (octets.starts_with("\xEF\xBB\xBF"))
        octets.remove_prefix(3);
    return parsing::TexteEnUtf8(octets, "UTF-8");
}

// The lines of a text, whatever ends them.
std::vector<std::string_view> Lignes(std::string_view texte)
{
    // The lines are views into the text given, so the callers keep that text in a variable for as
    // long as they use them.
    std::vector<std::string_view> lignes;
    while (!texte.empty()) {
        const std::size_t fin = std::min(texte.find_first_of("\r\n"), texte.size());
        lignes.push_back(texte.substr(0, fin));
        // The last line may have no line end, and then nothing more is skipped: remove_prefix must
        // not go past the end of the text.
        std::size_t saut = fin < texte.size() ? 1 : 0;
        // The pair counts as one line end. Taken as two, it would add an empty line after each
        // line and put the line numbers in the messages out of step.
        if (texte.substr(fin).starts_with("\r\n"))
            saut = 2;
        texte.remove_prefix(fin + saut);
    }
    return lignes;
}

// A piece of text shown in a message: its first characters.
std::string Extrait(std::string_view texte)
{
    constexpr std::size_t Longueur = 60;
    texte = esd::OteBlancsUnicode(texte);
    if (texte.size() <= Longueur)
        return std::string(texte);
    std::size_t fin = Longueur;
    // Steps back while the cut would fall inside a UTF-8 character. With a two-byte letter at
    // bytes 59 and 60, byte 60 is a continuation, so fin becomes 59 and the letter is left out
    // whole.
    while (fin > 0 && (static_cast<unsigned char>(texte[fin]) & 0xC0) == 0x80)
        --fin;
    return std::string(texte.substr(0, fin)) + "…";
}

// The pieces of a line between separators that stand outside double quotes.
std::vector<std::string_view> Morceaux(std::string_view ligne, std::string_view separateurs)
{
    std::vector<std::string_view> morceaux;
    bool entreGuillemets = false;
    std::size_t debut = 0;
    // The index goes one past the last character, so the end closes the final piece as a separator
    // would; an empty line gives one empty piece.
    for (std::size_t i = 0; i <= ligne.size(); ++i) {
        // A doubled quote inside a quoted field flips the state twice and so changes nothing. The
        // quotes stay in the pieces; NomAvecLAdresse takes them out of names. After a quote that
        // is not closed, the rest of the line is one piece.
        if (i < ligne.size() && ligne[i] == '"')
            entreGuillemets = !entreGuillemets;
        if (i == ligne.size() || (!entreGuillemets && separateurs.find(ligne[i]) != std::string_view::npos)) {
            morceaux.push_back(ligne.substr(debut, i - debut));
            debut = i + 1;
        }
    }
    return morceaux;
}

}  // namespace

std::vector<std::string> AdressesDuTexte(std::string_view texte)
{
    std::vector<std::string> adresses;
    // Starts from each at sign and widens both ways while the characters may belong to an address.
    // Blanks, commas, colons, brackets and double quotes stop it, which is how an address comes
    // out of its surroundings. Repeats are kept, in the order of the text.
    for (std::size_t arobase = texte.find('@'); arobase != std::string_view::npos;
         arobase = texte.find('@', arobase + 1)) {
        std::size_t debut = arobase;
        while (debut > 0 && CaractereDAdresse(texte[debut - 1]))
            --debut;
        std::size_t fin = arobase + 1;
        while (fin < texte.size() && CaractereDAdresse(texte[fin]))
            ++fin;
        std::string_view local = texte.substr(debut, arobase - debut);
        std::string_view domaine = texte.substr(arobase + 1, fin - arobase - 1);
        // Quotes and a sentence's full stop around an address are not part of it.
        while (!local.empty() && (local.front() == '\'' || local.front() == '.'))
            local.remove_prefix(1);
        // This has to come before DomaineValide, which refuses an apostrophe: an address quoted
        // between apostrophes would otherwise be lost instead of unwrapped.
        while (!domaine.empty() && (domaine.back() == '.' || domaine.back() == '\'' || domaine.back() == '-'))
            domaine.remove_suffix(1);
        if (!local.empty() && !domaine.empty() && DomaineValide(domaine))
            adresses.push_back(std::string(local) + "@" + std::string(domaine));
    }
    return adresses;
}

ListeInterroges InterrogesDuTexte(std::string_view texte)
{
    ListeInterroges liste;
    Recueil recueil(liste);
    const auto lignes = Lignes(texte);
    for (std::size_t n = 0; n < lignes.size(); ++n) {
        for (const std::string_view morceau : Morceaux(lignes[n], ",;")) {
            // Blank lines and doubled separators give empty pieces, which are no mistake to
            // report.
            if (esd::OteBlancsUnicode(morceau).empty())
                continue;
            const auto adresses = AdressesDuTexte(morceau);
            // Blanks do not cut pieces, so one piece may hold several addresses. The words around
            // them could then belong to any of them, and no name is given.
            for (const std::string& adresse : adresses)
                recueil.ajoute(adresse, adresses.size() == 1 ? NomAvecLAdresse(morceau, adresse) : std::string());
            if (adresses.empty())
                recueil.illisible(n + 1, messages::SansAdresse(Extrait(morceau)));
        }
    }
    return liste;
}

ListeInterroges InterrogesDuCsv(std::string_view octets)
{
    const std::string texte = EnUtf8(octets);
    ListeInterroges liste;
    Recueil recueil(liste);
    // A quoted field may hold line breaks: a record runs on until its quotes
    // close, over this many lines at most.
    constexpr std::size_t LignesParEnregistrementMax = 100;
    const auto lignes = Lignes(texte);
    std::string enregistrement;
    std::size_t debut = 0;
    bool ouvert = false;  // inside a quoted field
    for (std::size_t n = 0; n < lignes.size(); ++n) {
        // An open record holds at least its quote, so an empty one means that a new record begins
        // here; debut keeps its first line for the messages.
        if (enregistrement.empty())
            debut = n;
        else
            enregistrement += '\n';
        enregistrement += lignes[n];
        // An odd number of quotes on a line opens or closes a field. A line with one quote opens
        // it, the next line with one quote closes it, and both lines make one record; a doubled
        // quote counts for two and leaves the state alone.
        ouvert = ouvert != (std::count(lignes[n].begin(), lignes[n].end(), '"') % 2 != 0);
        if (ouvert && n + 1 < lignes.size() && n - debut + 1 < LignesParEnregistrementMax)
            continue;
        if (ouvert) {
            // The quote will not close: that line alone is left out, the
            // reading starts again on the next one.
            recueil.illisible(debut + 1, messages::GuillemetNonFerme);
            n = debut;
            ouvert = false;
        } else if (!esd::OteBlancsUnicode(enregistrement).empty()) {
            std::vector<std::string> adresses;
            std::string nom;
            // The fields before the first address make up the name: Martin, then Alice, then an
            // address gives "Martin Alice". The loop stops there, so later fields are ignored.
            for (const std::string_view champ : Morceaux(enregistrement, ",;\t")) {
                adresses = AdressesDuTexte(champ);
                if (!adresses.empty())
                    break;
                const std::string avant = NomAvecLAdresse(champ, {});
                if (!avant.empty())
                    nom += (nom.empty() ? "" : " ") + avant;
            }
            if (!adresses.empty())
                recueil.ajoute(adresses.front(), nom);
            else if (debut > 0)  // the first line names the columns
                recueil.illisible(debut + 1, messages::SansAdresse(Extrait(enregistrement)));
        }
        enregistrement.clear();
    }
    return liste;
}

ListeInterroges InterrogesDuVCard(std::string_view octets)
{
    const std::string texte = EnUtf8(octets);
    ListeInterroges liste;
    Recueil recueil(liste);
    const auto lignes = Lignes(texte);
    std::optional<std::size_t> fiche;  // the line where the card being read began
    std::string nom;
    std::optional<std::string> adresse;
    // Needs an open card, since it reads fiche; each call stands behind that check. It clears all
    // three variables so that nothing passes from one card to the next.
    const auto termine = [&]() {
        if (adresse)
            recueil.ajoute(*adresse, esd::OteBlancsUnicode(nom));
        else
            recueil.illisible(*fiche + 1, messages::FicheSansAdresse(Extrait(nom)));
        fiche.reset();
        nom.clear();
        adresse.reset();
    };
    for (std::size_t n = 0; n < lignes.size(); ++n) {
        // A copy, because the continuation lines are joined to it. Only the one leading blank of
        // each is dropped, so an address folded in its middle comes back whole.
        std::string ligne(lignes[n]);
        // A line that begins with a blank continues the one before.
        while (n + 1 < lignes.size() && !lignes[n + 1].empty() && (lignes[n + 1][0] == ' ' || lignes[n + 1][0] == '\t'))
            ligne += lignes[++n].substr(1);
        const std::size_t deuxPoints = ligne.find(':');
        // The name ends at the first colon or semicolon, whichever comes sooner. In
        // "item1.EMAIL;TYPE=work:" the semicolon at 11 wins, the group goes, and EMAIL remains.
        // With neither sign, the whole line is the name and the value is empty.
        std::string_view propriete = std::string_view(ligne).substr(0, std::min(deuxPoints, ligne.find(';')));
        if (const std::size_t point = propriete.find('.'); point != std::string_view::npos)
            propriete.remove_prefix(point + 1);  // a group's name, "item1.EMAIL"
        const std::string_view valeur
            = deuxPoints == std::string::npos ? std::string_view() : std::string_view(ligne).substr(deuxPoints + 1);
        if (esd::EgalSansCasse(propriete, "BEGIN") && esd::EgalSansCasse(esd::OteBlancs(valeur), "VCARD")) {
            // A new card that begins before the last one ended closes it, so its address is still
            // collected.
            if (fiche)
                termine();
            fiche = n;
        } else if (!fiche) {
            if (!esd::OteBlancsUnicode(ligne).empty())
                recueil.illisible(n + 1, messages::HorsFiche(Extrait(ligne)));
        } else if (esd::EgalSansCasse(propriete, "END")) {
            termine();
        } else if (esd::EgalSansCasse(propriete, "FN")) {
            nom = valeur;
        } else if (esd::EgalSansCasse(propriete, "EMAIL") && !adresse) {
            // An EMAIL line without a usable address leaves adresse unset, and the card's next
            // EMAIL line gets its turn.
            const auto adresses = AdressesDuTexte(valeur);
            if (!adresses.empty())
                adresse = adresses.front();
        }
    }
    // The text may stop before the last card's END; what was read of that card still counts.
    if (fiche)
        termine();
    return liste;
}

ListeInterroges InterrogesDuMessage(std::string_view octets)
{
    const parsing::MessageMime message = parsing::LisMessageMime(octets);
    if (!message.estMessage) {
        ListeInterroges liste;
        liste.illisibles.push_back(messages::PasUnMessage);
        return liste;
    }
    return InterrogesDeLEnTete(message);
}

ListeInterroges InterrogesDeLEnTete(const parsing::MessageMime& message, const std::vector<std::string>& organisateur)
{
    ListeInterroges liste;
    Recueil recueil(liste);
    // The organiser often sends the questionnaire to herself, the people
    // asked in Bcc: she is not one of them.
    for (const std::string& adresse : organisateur)
        recueil.exclut(adresse);
    // A pass of its own, because To may stand before From, and exclut does not take back an
    // address already added.
    for (const parsing::EnTeteMessage& entete : message.entetes) {
        if (esd::EgalSansCasse(entete.nom, "From") || esd::EgalSansCasse(entete.nom, "Sender")) {
            for (const std::string& adresse : AdressesDuTexte(entete.valeur))
                recueil.exclut(adresse);
        }
    }
    for (const parsing::EnTeteMessage& entete : message.entetes) {
        if (esd::EgalSansCasse(entete.nom, "To") || esd::EgalSansCasse(entete.nom, "Cc")
            || esd::EgalSansCasse(entete.nom, "Bcc")) {
            // Commas inside quotes do not cut: a display name written "Martin, Alice" stays in one
            // piece with its address.
            for (const std::string_view morceau : Morceaux(entete.valeur, ",")) {
                const auto adresses = AdressesDuTexte(morceau);
                for (const std::string& adresse : adresses)
                    recueil.ajoute(adresse, adresses.size() == 1 ? NomAvecLAdresse(morceau, adresse) : std::string());
            }
        } else if (esd::EgalSansCasse(entete.nom, "Subject") && liste.objet.empty()) {
            liste.objet = esd::OteBlancsUnicode(entete.valeur);
        }
    }
    // Also the case when the only recipients were the sender or the organiser.
    if (liste.adresses.empty())
        liste.illisibles.push_back(messages::MessageSansDestinataire);
    return liste;
}

ListeInterroges InterrogesDuFichier(const std::string& chemin)
{
    const auto octets = esd::LisFichier(chemin);
    if (!octets) {
        ListeInterroges liste;
        liste.illisibles.push_back(messages::ListeIllisible(chemin));
        return liste;
    }
    const auto extension = [&](std::string_view fin) {
        // Without the size check, the subtraction would wrap around for a path shorter than the
        // extension.
        return chemin.size() >= fin.size()
            && esd::EgalSansCasse(std::string_view(chemin).substr(chemin.size() - fin.size()), fin);
    };
    if (extension(".csv"))
        return InterrogesDuCsv(*octets);
    if (extension(".vcf") || extension(".vcard"))
        return InterrogesDuVCard(*octets);
    if (extension(".eml"))
        return InterrogesDuMessage(*octets);
    // InterrogesDuTexte expects decoded text, whereas the CSV and vCard readers call EnUtf8
    // themselves.
    return InterrogesDuTexte(EnUtf8(*octets));
}

esd::ResultatEcriture EnregistreInterroges(const std::string& dossier, const ListeInterroges& liste)
{
    esd::EcrivainLignes ecrivain;
    std::string objet = liste.objet;
    std::replace_if(
        objet.begin(), objet.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // Written even when empty, since the reader takes the first line as the subject: without it,
    // the first address would be lost to the subject. A line break left inside would turn the rest
    // of the subject into an address.
    ecrivain.ecris(objet);
    for (std::size_t i = 0; i < liste.adresses.size(); ++i) {
        std::string nom = i < liste.noms.size() ? liste.noms[i] : std::string();
        // A line break in a name would start a new line, read back as an address; tabs are kept
        // for parting the address from the name.
        std::replace_if(
            nom.begin(), nom.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
        ecrivain.ecris(nom.empty() ? liste.adresses[i] : liste.adresses[i] + "\t" + nom);
    }
    return ecrivain.fermeEcrit(esd::JoinsChemin(dossier, std::string(FichierInterroges)));
}

std::optional<ListeInterroges> InterrogesEnregistres(const std::string& dossier)
{
    esd::LecteurLignes lecteur;
    if (dossier.empty() || !lecteur.ouvre(esd::JoinsChemin(dossier, std::string(FichierInterroges))))
        return std::nullopt;
    ListeInterroges liste;
    std::string ligne;
    // An empty file gives an empty list, unlike a file that does not open, which gives nothing.
    if (lecteur.lis(ligne))
        liste.objet = ligne;
    while (lecteur.lis(ligne)) {
        if (ligne.empty())
            continue;
        const std::size_t tab = ligne.find('\t');
        // Both vectors grow together, so the names stay matched to the addresses. Without a tab,
        // substr takes the whole line as the address.
        liste.adresses.push_back(ligne.substr(0, tab));
        liste.noms.push_back(tab == std::string::npos ? std::string() : ligne.substr(tab + 1));
    }
    // When closing reports a failure, the lines already read are dropped rather than returned as
    // the list.
    if (!lecteur.ferme())
        return std::nullopt;
    return liste;
}

std::string CleDAdresse(std::string_view adresse)
{
    std::string cle(adresse);
    // Only A to Z change, whatever the locale, so the bytes of accented letters are left whole.
    std::transform(cle.begin(), cle.end(), cle.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return cle;
}

std::string NomAvecLAdresse(std::string_view morceau, std::string_view adresse)
{
    std::string nom(morceau);
    // The CSV reader passes an empty address to clean a field that holds none. Otherwise the
    // address must be spelt as in the piece, which AdressesDuTexte ensures by returning it uncut.
    if (!adresse.empty()) {
        if (const std::size_t place = nom.find(adresse); place != std::string::npos)
            nom.erase(place, adresse.size());
    }
    std::erase_if(nom, [](char c) { return c == '<' || c == '>' || c == '"' || c == '\t'; });
    return std::string(esd::OteBlancsUnicode(nom));
}

std::string AdresseDeLExpediteur(std::string_view cellule)
{
    const auto adresses = AdressesDuTexte(cellule);
    // The last one, because the cell shows the name first: if the name is itself an address, the
    // one in brackets after it is taken.
    return adresses.empty() ? std::string() : adresses.back();
}

std::string NomDeLExpediteur(std::string_view cellule)
{
    std::string nom(cellule);
    for (const std::string& adresse : AdressesDuTexte(cellule)) {
        std::size_t debut = nom.find(adresse);
        // Addresses can overlap when two at signs share a word; erasing the first may then have
        // removed part of the next.
        if (debut == std::string::npos)
            continue;
        std::size_t fin = debut + adresse.size();
        // The brackets around an address go with it.
        if (debut > 0 && fin < nom.size()
            && ((nom[debut - 1] == '(' && nom[fin] == ')') || (nom[debut - 1] == '<' && nom[fin] == '>'))) {
            --debut;
            ++fin;
        }
        nom.erase(debut, fin - debut);
        // Removing an address from between two words leaves two blanks side by side; one of them
        // goes.
        if (debut > 0 && debut < nom.size() && nom[debut - 1] == ' ' && nom[debut] == ' ')
            nom.erase(debut, 1);
    }
    std::string_view reste = esd::OteBlancsUnicode(nom);
    // A name decoded from an encoded word stands between apostrophes.
    if (reste.size() >= 2 && reste.front() == '\'' && reste.back() == '\'')
        reste = esd::OteBlancsUnicode(reste.substr(1, reste.size() - 2));
    return std::string(reste);
}

Participation CompareAuxReponses(const ListeInterroges& liste, const TableauDepouillement& tableau,
    const std::unordered_map<std::string, std::string>& parMessage)
{
    Participation participation;
    participation.interroges = liste.adresses.size();
    std::unordered_set<std::string> demandes;
    for (const std::string& adresse : liste.adresses)
        demandes.insert(CleDAdresse(adresse));
    std::unordered_set<std::string> repondus;
    for (int r = 1; r < tableau.nbLignes(); ++r) {
        const std::string_view expediteur = tableau.cellule(ColonneExpediteur, r);
        std::string cle = CleDAdresse(AdresseDeLExpediteur(expediteur));
        // The key is swapped before anything is counted, so an answer from another address of hers
        // counts for the person asked and does not land in horsListe.
        if (const auto pour = parMessage.find(cle); pour != parMessage.end())
            cle = CleDAdresse(pour->second);
        // Several answers from one sender count once, and horsListe shows the cell of the first.
        if (!repondus.insert(cle).second)
            continue;
        if (!demandes.contains(cle))
            participation.horsListe.emplace_back(expediteur);
    }
    for (const std::string& adresse : liste.adresses) {
        if (!repondus.contains(CleDAdresse(adresse)))
            participation.sansReponse.push_back(adresse);
    }
    // Cannot fall below zero, as sansReponse is drawn from the same list: 10 people asked with 3
    // silent gives 7, however many rows the table has.
    participation.repondants = participation.interroges - participation.sansReponse.size();
    return participation;
}

}  // namespace workflow
