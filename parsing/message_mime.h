// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rest of the program needs of one stored message, read by a MIME
// library: its header lines decoded, its sender, and the part that holds the
// respondent's text, still in its own character set.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parsing {

struct EnTeteMessage {
    std::string nom;
    std::string valeur;  // unfolded, encoded words decoded to UTF-8
};

struct AdresseExpediteur {
    std::string nom;  // display name, decoded; empty when there is none
    std::string adresse;
};

enum class SorteTexte { Brut, Html };

struct TexteMessage {
    std::string octets;  // transfer encoding undone
    std::string jeuCaracteres;  // as declared; empty when none
    SorteTexte sorte = SorteTexte::Brut;
    bool flowed = false;  // format=flowed
    bool delSp = false;
};

struct MessageMime {
    // False for bytes that do not begin with a header block.
    bool estMessage = false;
    // A header field longer than TailleEnTeteMax: nothing else is then set.
    bool enTeteDemesure = false;
    std::vector<EnTeteMessage> entetes;
    // The person who wrote: the first mailbox of the From header, or, when a
    // mailing list wrote its own address there, the person it names
    // elsewhere; nothing without a From header.
    std::optional<AdresseExpediteur> expediteur;
    // The From mailbox when the list's was replaced by the person's.
    std::optional<AdresseExpediteur> expediteurDeLaListe;
    // The From header's first line as stored ("From:" and what follows on it).
    std::string ligneFromBrute;
    std::string messageId;
    // The respondent's text, in order: every text/plain part that is no
    // attachment (a phone splits the text around a picture it inserts) and,
    // after the first, has no file name; else the text/html ones. A message
    // that is not MIME is one plain text.
    std::vector<TexteMessage> textes;
    // The text/html parts of a message whose plain text may carry the marks
    // a composer writes for bold or italics: the version the respondent saw
    // while typing, where the program wrote both (see marques_de_forme.h).
    std::vector<TexteMessage> textesHtml;
    // The messages it carries as attachments (message/rfc822, or a file
    // named ….eml), in order, read as far as MessagesJointsLus levels down.
    std::vector<MessageMime> joints;
};

inline constexpr int MessagesJointsLus = 3;

MessageMime LisMessageMime(std::string_view octets);

struct DateMessage {
    std::int64_t secondes = 0;  // since 1970-01-01 UTC
    // As a French reader writes it, in this computer's time zone:
    // "14/05/2024 10:32".
    std::string affichee;
};

// A Date header's value (RFC 5322, with the usual deviations mail programs
// write); nothing when it gives no date.
std::optional<DateMessage> LisDateMessage(const std::string& valeur);

}  // namespace parsing
