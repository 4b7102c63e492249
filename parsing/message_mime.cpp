// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/message_mime.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "esd/casse.h"
#include "parsing/limites.h"
#include "parsing/liste_diffusion.h"
#include "parsing/marques_de_forme.h"
#include "parsing/mots_codes.h"

namespace parsing {

namespace {

struct LibereObjet {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};
template <typename T> using Possede = std::unique_ptr<T, LibereObjet>;

void InitialiseGMime()
{
    static std::once_flag fait;
    std::call_once(fait, [] { g_mime_init(); });
}

std::string Texte(const char* c)
{
    return c ? std::string(c) : std::string();
}

// A header line must not run over two lines of the answer text file.
std::string SurUneLigne(std::string valeur)
{
    for (char& c : valeur)
        if (c == '\r' || c == '\n' || c == 26)
            c = ' ';
    return valeur;
}

// Header field names are printable ASCII other than the colon; a file whose
// first line is no "Name:" line holds no header block and is no message.
bool CommenceParUnEnTete(std::string_view octets)
{
    std::size_t i = 0;
    while (i < octets.size() && octets[i] > 32 && octets[i] < 127 && octets[i] != ':')
        ++i;
    while (i < octets.size() && (octets[i] == ' ' || octets[i] == '\t'))
        ++i;
    return i > 0 && i < octets.size() && octets[i] == ':';
}

// Real header blocks hold a few kilobytes; one of megabytes is no mail
// message, and reading it as one would take minutes.
bool EnTeteDeTailleRaisonnable(std::string_view octets)
{
    constexpr std::size_t TailleMax = 1 << 20;
    const std::string_view debut = octets.substr(0, TailleMax);
    return octets.size() <= TailleMax || debut.find("\n\n") != std::string_view::npos
        || debut.find("\n\r\n") != std::string_view::npos;
}

// Some programs end the header block with a line of blanks, which a MIME
// parser takes for the fold of the last header: the message with that line
// emptied, or the empty text when its header block ends as it should.
std::string EnTeteTermine(std::string_view octets)
{
    std::size_t ligne = 0;
    while (ligne < octets.size()) {
        const std::size_t fin = std::min(octets.find('\n', ligne), octets.size());
        std::string_view texte = octets.substr(ligne, fin - ligne);
        if (!texte.empty() && texte.back() == '\r')
            texte.remove_suffix(1);
        if (texte.empty())
            return {};
        if (texte.find_first_not_of(" \t") == std::string_view::npos) {
            std::string corrige(octets);
            corrige.erase(ligne, texte.size());
            return corrige;
        }
        ligne = fin + 1;
    }
    return {};
}

// The MIME library decodes some fields as it reads a message, in time that
// grows faster than their length: each field it reads, folded lines
// included, must stay within TailleEnTeteMax before the library sees it.
// Those are the fields of the message's header block, of each part's (after
// a boundary line, "--…") and of an attached message's (after the header
// block of a part declared "message/…").
bool ChampsDeTailleRaisonnable(std::string_view octets)
{
    bool enTete = true;
    bool messageJoint = false;
    std::size_t champ = 0;
    for (std::size_t ligne = 0; ligne < octets.size();) {
        const std::size_t fin = std::min(octets.find('\n', ligne), octets.size());
        std::string_view texte = octets.substr(ligne, fin - ligne);
        if (texte.ends_with('\r'))
            texte.remove_suffix(1);
        if (enTete && texte.empty()) {
            enTete = std::exchange(messageJoint, false);
            champ = fin + 1;
        } else if (enTete) {
            if (texte.front() != ' ' && texte.front() != '\t')
                champ = ligne;
            if (fin - champ > TailleEnTeteMax)
                return false;
            messageJoint = messageJoint
                || (esd::CommenceSansCasse(texte, "Content-Type:")
                    && esd::TrouveSansCasse(texte, "message/") != std::string_view::npos);
        } else if (texte.starts_with("--")) {
            enTete = true;
            champ = fin + 1;
        }
        ligne = fin + 1;
    }
    return true;
}

std::vector<EnTeteMessage> EnTetes(GMimeObject* objet)
{
    std::vector<EnTeteMessage> entetes;
    GMimeHeaderList* liste = g_mime_object_get_header_list(objet);
    const int nombre = g_mime_header_list_get_count(liste);
    for (int i = 0; i < nombre; ++i) {
        GMimeHeader* entete = g_mime_header_list_get_header_at(liste, i);
        entetes.push_back({Texte(g_mime_header_get_name(entete)), SurUneLigne(Texte(g_mime_header_get_value(entete)))});
    }
    return entetes;
}

std::string PremiereLigneBrute(GMimeObject* objet)
{
    GMimeHeaderList* liste = g_mime_object_get_header_list(objet);
    const int nombre = g_mime_header_list_get_count(liste);
    for (int i = 0; i < nombre; ++i) {
        GMimeHeader* entete = g_mime_header_list_get_header_at(liste, i);
        if (!esd::EgalSansCasse(Texte(g_mime_header_get_name(entete)), "From"))
            continue;
        std::string valeur = Texte(g_mime_header_get_raw_value(entete));
        valeur.erase(std::min(valeur.find_first_of("\r\n"), valeur.size()));
        return Texte(g_mime_header_get_name(entete)) + ":" + valeur;
    }
    return {};
}

// The mailboxes of the list in their order, groups opened; `premiere` stops at
// the first.
void AjouteBoites(InternetAddressList* liste, std::vector<AdresseExpediteur>& boites, bool premiere)
{
    if (!liste)
        return;
    for (int i = 0; i < internet_address_list_length(liste) && !(premiere && !boites.empty()); ++i) {
        InternetAddress* adresse = internet_address_list_get_address(liste, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(adresse))
            boites.push_back({SurUneLigne(Texte(internet_address_get_name(adresse))),
                SurUneLigne(Texte(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(adresse))))});
        if (INTERNET_ADDRESS_IS_GROUP(adresse))
            AjouteBoites(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(adresse)), boites, premiere);
    }
}

std::optional<AdresseExpediteur> PremiereBoite(InternetAddressList* liste)
{
    std::vector<AdresseExpediteur> boites;
    AjouteBoites(liste, boites, true);
    if (boites.empty())
        return std::nullopt;
    return boites.front();
}

std::string ValeurBrute(GMimeObject* objet, std::string_view nom)
{
    GMimeHeaderList* liste = g_mime_object_get_header_list(objet);
    for (int i = 0; i < g_mime_header_list_get_count(liste); ++i) {
        GMimeHeader* entete = g_mime_header_list_get_header_at(liste, i);
        if (esd::EgalSansCasse(Texte(g_mime_header_get_name(entete)), nom))
            return Texte(g_mime_header_get_raw_value(entete));
    }
    return {};
}

// A name cut into encoded words between the bytes of one letter is read
// from its words joined again.
std::optional<AdresseExpediteur> Expediteur(GMimeObject* objet, GMimeMessage* message)
{
    const std::string brute = ValeurBrute(objet, "From");
    const std::string jointe = FusionneMotsCodes(brute);
    if (jointe == brute)
        return PremiereBoite(g_mime_message_get_from(message));
    Possede<InternetAddressList> liste(internet_address_list_parse(nullptr, jointe.c_str()));
    return PremiereBoite(liste.get());
}

// Every mailbox of every header of that name.
std::vector<AdresseExpediteur> Boites(GMimeObject* objet, std::string_view nom)
{
    std::vector<AdresseExpediteur> boites;
    GMimeHeaderList* liste = g_mime_object_get_header_list(objet);
    for (int i = 0; i < g_mime_header_list_get_count(liste); ++i) {
        GMimeHeader* entete = g_mime_header_list_get_header_at(liste, i);
        if (!esd::EgalSansCasse(Texte(g_mime_header_get_name(entete)), nom))
            continue;
        const std::string jointe = FusionneMotsCodes(Texte(g_mime_header_get_raw_value(entete)));
        Possede<InternetAddressList> adresses(internet_address_list_parse(nullptr, jointe.c_str()));
        AjouteBoites(adresses.get(), boites, false);
    }
    return boites;
}

EntetesDeListe EntetesDeListeDe(GMimeObject* objet, std::string adresseListe)
{
    EntetesDeListe entetes{Boites(objet, "X-Original-From"), Boites(objet, "Reply-To"), Boites(objet, "Cc"),
        Boites(objet, "X-Original-Sender"), std::move(adresseListe)};
    for (auto& boite : Boites(objet, "Original-From"))
        entetes.origine.push_back(std::move(boite));
    return entetes;
}

std::string OctetsDe(GMimeStream* flux)
{
    GByteArray* octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
    return std::string(reinterpret_cast<const char*>(octets->data), octets->len);
}

std::string ContenuDecode(GMimePart* partie)
{
    GMimeDataWrapper* contenu = g_mime_part_get_content(partie);
    if (!contenu)
        return {};
    Possede<GMimeStream> flux(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(contenu, flux.get());
    return OctetsDe(flux.get());
}

bool Parametre(GMimeContentType* type, const char* nom, std::string_view valeur)
{
    const char* lu = g_mime_content_type_get_parameter(type, nom);
    return lu && esd::EgalSansCasse(lu, valeur);
}

TexteMessage TexteDe(GMimePart* partie, SorteTexte sorte)
{
    GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(partie));
    TexteMessage texte;
    texte.octets = ContenuDecode(partie);
    texte.jeuCaracteres = Texte(g_mime_content_type_get_parameter(type, "charset"));
    texte.sorte = sorte;
    texte.flowed = Parametre(type, "format", "flowed");
    texte.delSp = Parametre(type, "delsp", "yes");
    return texte;
}

std::string OctetsDuMessage(GMimeMessagePart* partie)
{
    GMimeMessage* message = g_mime_message_part_get_message(partie);
    if (!message)
        return {};
    Possede<GMimeStream> flux(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, flux.get());
    return OctetsDe(flux.get());
}

// An attached message the library left unread: encoded in base64, which
// some programs do although no message part may be, or sent as a file.
bool EstMessageEnFichier(GMimePart* partie, GMimeContentType* type)
{
    if (g_mime_content_type_is_type(type, "message", "rfc822")
        || g_mime_content_type_is_type(type, "message", "global"))
        return true;
    const std::string nom = Texte(g_mime_part_get_filename(partie));
    constexpr std::string_view Extension = ".eml";
    return nom.size() > Extension.size() && esd::EgalSansCasse(nom.substr(nom.size() - Extension.size()), Extension);
}

bool EstBlanc(const TexteMessage& texte)
{
    return texte.octets.find_first_not_of(" \t\r\n") == std::string::npos;
}

struct PartiesLues {
    std::vector<TexteMessage> bruts;
    // Decoded only when needed: most plain versions are read without them.
    std::vector<GMimePart*> html;
    std::string prologue;
    std::vector<std::string> joints;
    // A delivery report, which returns a message that was sent, no answer.
    bool rapport = false;
};

// Walks the part tree without recursion, so that deeply nested multiparts
// cost no stack; attached messages are kept as bytes, to be read apart.
PartiesLues LisParties(GMimeObject* racine)
{
    PartiesLues lues;
    std::vector<GMimeObject*> aVoir{racine};
    while (!aVoir.empty()) {
        GMimeObject* objet = aVoir.back();
        aVoir.pop_back();
        if (GMIME_IS_MULTIPART(objet)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(objet);
            lues.rapport = lues.rapport
                || g_mime_content_type_is_type(g_mime_object_get_content_type(objet), "multipart", "report");
            if (lues.prologue.empty())
                lues.prologue = Texte(g_mime_multipart_get_prologue(multipart));
            for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i)
                aVoir.push_back(g_mime_multipart_get_part(multipart, i));
            continue;
        }
        if (GMIME_IS_MESSAGE_PART(objet)) {
            lues.joints.push_back(OctetsDuMessage(GMIME_MESSAGE_PART(objet)));
            continue;
        }
        if (!GMIME_IS_PART(objet))
            continue;
        GMimePart* partie = GMIME_PART(objet);
        GMimeContentType* type = g_mime_object_get_content_type(objet);
        if (EstMessageEnFichier(partie, type)) {
            lues.joints.push_back(ContenuDecode(partie));
            continue;
        }
        if (g_mime_part_is_attachment(partie))
            continue;
        const bool brut = g_mime_content_type_is_type(type, "text", "plain");
        if (!brut && !g_mime_content_type_is_type(type, "text", "html"))
            continue;
        // After the text, a part that carries a file name is a file shown
        // where it was attached, not more of the text.
        if (!(brut ? lues.bruts.empty() : lues.html.empty()) && g_mime_part_get_filename(partie))
            continue;
        if (brut)
            lues.bruts.push_back(TexteDe(partie, SorteTexte::Brut));
        else
            lues.html.push_back(partie);
    }
    return lues;
}

void ChoisitLesTextes(PartiesLues& lues, MessageMime& lu)
{
    const auto html = [&] {
        std::vector<TexteMessage> textes;
        for (GMimePart* partie : lues.html)
            textes.push_back(TexteDe(partie, SorteTexte::Html));
        return textes;
    };
    // An empty plain-text version (a reply made of a picture and a few words
    // of HTML) says less than the HTML one.
    const bool brutsVides = std::all_of(lues.bruts.begin(), lues.bruts.end(), EstBlanc);
    if (!lues.bruts.empty() && (lues.html.empty() || !brutsVides)) {
        lu.textes = std::move(lues.bruts);
        if (std::ranges::any_of(
                lu.textes, [](const TexteMessage& texte) { return PeutPorterDesMarques(texte.octets); }))
            lu.textesHtml = html();
    } else if (!lues.html.empty()) {
        lu.textes = html();
    } else if (lues.prologue.find_first_not_of(" \t\r\n") != std::string::npos) {
        // A multipart whose boundary is missing or wrong holds its whole body
        // before the first boundary, where the answers then are.
        lu.textes.push_back(TexteMessage{std::move(lues.prologue), {}, SorteTexte::Brut, false, false});
    }
}

bool EstMime(GMimeObject* message)
{
    return g_mime_object_get_header(message, "MIME-Version") || g_mime_object_get_header(message, "Content-Type");
}

MessageMime LisMessage(std::string_view octets, int niveau)
{
    MessageMime lu;
    // A message saved alone may keep the envelope line of the store it came
    // from ("From sender date"): it is no header.
    if (octets.substr(0, 5) == "From ")
        octets.remove_prefix(std::min(octets.find('\n'), octets.size() - 1) + 1);
    if (!CommenceParUnEnTete(octets) || !EnTeteDeTailleRaisonnable(octets))
        return lu;
    InitialiseGMime();
    const std::string corrige = EnTeteTermine(octets);
    if (!corrige.empty())
        octets = corrige;
    if (!ChampsDeTailleRaisonnable(octets)) {
        lu.estMessage = true;
        lu.enTeteDemesure = true;
        return lu;
    }
    Possede<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(octets.data(), octets.size()));
    Possede<GMimeParser> analyseur(g_mime_parser_new_with_stream(flux.get()));
    g_mime_parser_set_format(analyseur.get(), GMIME_FORMAT_MESSAGE);
    Possede<GMimeMessage> message(g_mime_parser_construct_message(analyseur.get(), nullptr));
    if (!message)
        return lu;
    GMimeObject* objet = GMIME_OBJECT(message.get());
    GMimeObject* corps = g_mime_message_get_mime_part(message.get());
    lu.estMessage = true;
    lu.entetes = EnTetes(objet);
    // The library files the Content- lines under the body part: every header
    // of the message is kept all the same.
    if (corps)
        for (auto& entete : EnTetes(corps))
            lu.entetes.push_back(std::move(entete));
    if (g_mime_object_get_header(objet, "From")) {
        lu.ligneFromBrute = PremiereLigneBrute(objet);
        lu.expediteur = Expediteur(objet, message.get());
        if (!lu.expediteur)
            lu.expediteur = AdresseExpediteur{{}, SurUneLigne(Texte(g_mime_object_get_header(objet, "From")))};
        std::string adresseListe = AdresseDeListPost(ValeurBrute(objet, "List-Post"));
        auto auteur = EcritParUneListe(*lu.expediteur, adresseListe)
            ? AuteurSousLaListe(*lu.expediteur, EntetesDeListeDe(objet, std::move(adresseListe)))
            : std::nullopt;
        if (auteur) {
            lu.expediteurDeLaListe = std::move(lu.expediteur);
            lu.expediteur = std::move(auteur);
        }
    }
    lu.messageId = Texte(g_mime_message_get_message_id(message.get()));
    if (corps && EstMime(objet)) {
        PartiesLues lues = LisParties(corps);
        ChoisitLesTextes(lues, lu);
        if (niveau < MessagesJointsLus && !lues.rapport)
            for (const std::string& joint : lues.joints)
                lu.joints.push_back(LisMessage(joint, niveau + 1));
    } else if (corps && GMIME_IS_PART(corps)) {
        lu.textes.push_back(TexteMessage{ContenuDecode(GMIME_PART(corps)), {}, SorteTexte::Brut, false, false});
    }
    return lu;
}

}  // namespace

MessageMime LisMessageMime(std::string_view octets)
{
    return LisMessage(octets, 0);
}

std::optional<DateMessage> LisDateMessage(const std::string& valeur)
{
    InitialiseGMime();
    GDateTime* date = g_mime_utils_header_decode_date(valeur.c_str());
    if (!date)
        return std::nullopt;
    DateMessage lue;
    lue.secondes = g_date_time_to_unix(date);
    GDateTime* locale = g_date_time_to_local(date);
    g_date_time_unref(date);
    if (!locale)
        return std::nullopt;
    gchar* texte = g_date_time_format(locale, "%d/%m/%Y %H:%M");
    g_date_time_unref(locale);
    lue.affichee = Texte(texte);
    g_free(texte);
    return lue;
}

}  // namespace parsing
