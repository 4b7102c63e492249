// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replies that came through a mailing list. A list that may not send in its
// members' names (their domain publishes a strict DMARC policy) writes its own
// address in From, often as "'Thomas Muller' via Choristes", and leaves the
// member elsewhere: X-Original-From (Google Groups), Reply-To or Cc (Mailman,
// Sympa), X-Original-Sender (Google Groups), or the address itself
// ("thomas=exemple.fr@groups.io").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/message_mime.h"

namespace parsing {

struct EntetesDeListe {
    std::vector<AdresseExpediteur> origine;  // X-Original-From, Original-From
    std::vector<AdresseExpediteur> repondreA;  // Reply-To
    std::vector<AdresseExpediteur> copie;  // Cc
    std::vector<AdresseExpediteur> expediteurOriginal;  // X-Original-Sender
    std::string adresseListe;  // the address of List-Post
};

// Whether a list wrote `from` in its member's place: a name "… via List", or
// the list's own address. Most messages are not, and are read no further.
bool EcritParUneListe(const AdresseExpediteur& from, std::string_view adresseListe);

// The person who wrote the reply when a list wrote `from` in their place;
// nothing when `from` is the person's own or nothing better names them.
std::optional<AdresseExpediteur> AuteurSousLaListe(const AdresseExpediteur& from, const EntetesDeListe& entetes);

// The address of a List-Post value ("<mailto:liste@exemple.org>"); empty
// when it names none ("NO").
std::string AdresseDeListPost(std::string_view valeur);

}  // namespace parsing
