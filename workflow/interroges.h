// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The people asked to answer a questionnaire, and who of them answered.
//
// The list of a reference is kept in its tally folder, in the file named
// FichierInterroges: its first line is the questionnaire's subject (empty
// when unknown), then one address a line, followed by a tab and the
// person's name when it is known. Its name does not end in ".txt", so
// neither the tally nor the corrections ever take it for an answer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "esd/fichier.h"
#include "parsing/message_mime.h"
#include "workflow/tableau.h"

namespace workflow {

inline constexpr std::string_view FichierInterroges = "Personnes interrogées.liste";

struct ListeInterroges {
    // One address a person, in the order given, each once whatever its case.
    std::vector<std::string> adresses;
    // The questionnaire's subject, when the list comes from its message.
    std::string objet;
    // Each line or piece that gave no address, named with why (French).
    std::vector<std::string> illisibles;
    // The name given with each address ("Alice Martin <alice@…>", a card's
    // name, the columns before the address), empty when none was: as many
    // as the addresses.
    std::vector<std::string> noms;
};

// Every e-mail address written in `texte`, alone or as "Name <address>".
std::vector<std::string> AdressesDuTexte(std::string_view texte);

// Addresses pasted by hand: separated by commas, semicolons, blanks or lines.
ListeInterroges InterrogesDuTexte(std::string_view texte);
// A contacts file: CSV (any separator, quoted fields), the first address of
// each line; vCard, the first address of each card. Either in UTF-8,
// UTF-16 with its byte order mark, or Windows-1252.
ListeInterroges InterrogesDuCsv(std::string_view octets);
ListeInterroges InterrogesDuVCard(std::string_view octets);
// The questionnaire message as sent: its To, Cc and Bcc, and its subject.
// Its sender (From, Sender) is no person asked, nor the addresses of
// `organisateur` (those of the mail account it was taken from).
ListeInterroges InterrogesDuMessage(std::string_view octets);
ListeInterroges InterrogesDeLEnTete(
    const parsing::MessageMime& message, const std::vector<std::string>& organisateur = {});
// By the file's extension: .csv, .vcf or .vcard, .eml; any other as
// pasted text. A file that cannot be read gives one line in `illisibles`.
ListeInterroges InterrogesDuFichier(const std::string& chemin);

esd::ResultatEcriture EnregistreInterroges(const std::string& dossier, const ListeInterroges& liste);
// Nothing when the folder holds no list.
std::optional<ListeInterroges> InterrogesEnregistres(const std::string& dossier);

// The name written with an address in a piece of text: the piece without
// the address, its brackets and quotes; empty when nothing else is there.
std::string NomAvecLAdresse(std::string_view morceau, std::string_view adresse);

// An address as it is compared: letters a to z in lower case, the rest as is.
std::string CleDAdresse(std::string_view adresse);

// The address in a row's sender cell ("Alice (alice@example.org)").
std::string AdresseDeLExpediteur(std::string_view cellule);
// The sender cell without any address: the name ("Alice"), empty when the
// sender is only an address.
std::string NomDeLExpediteur(std::string_view cellule);

struct Participation {
    std::size_t repondants = 0;  // people of the list who answered
    std::size_t interroges = 0;
    std::vector<std::string> sansReponse;  // addresses of the list
    std::vector<std::string> horsListe;  // senders, as the table shows them
};

// Addresses compare without letter case. `parMessage`: a sender (in lower
// case) known to answer for a person asked, from another address of hers
// (see InterrogesParReponse).
Participation CompareAuxReponses(const ListeInterroges& liste, const TableauDepouillement& tableau,
    const std::unordered_map<std::string, std::string>& parMessage = {});

}  // namespace workflow
