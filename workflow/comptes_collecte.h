// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "workflow/messages.h"

namespace workflow {

// What a collection did, counted: the report's sentences are made from it,
// and a batch job or a test reads it instead of the sentences.
struct ComptesCollecte {
    static constexpr std::size_t NombreRaisons = 8;

    // Nothing could be done: the store or the working folder could not be
    // used, or was not chosen.
    bool impossible = false;
    bool interrompue = false;
    std::size_t lus = 0;
    std::size_t classeesMaintenant = 0;
    // Messages whose own answer was filed before: its file is in place.
    std::size_t classeesAvant = 0;
    // Messages that gave no new answer, by the reason the report gives.
    std::array<std::size_t, NombreRaisons> parRaison{};
    // Entries of the store that are not messages and were not read.
    std::size_t nonLues = 0;

    std::size_t deRaison(messages::Raison raison) const { return parRaison[static_cast<std::size_t>(raison)]; }
    // Other replies of a sender whose answer is filed from another message.
    std::size_t dejaClassees() const { return deRaison(messages::Raison::DejaClassee); }
    // The messages whose sender has an answer in the working folder, new or not.
    std::size_t collectes() const { return classeesMaintenant + classeesAvant + dejaClassees(); }
    std::size_t sansReponse() const { return lus - collectes(); }
    // Messages that could not be read whole, or whose answer could not be
    // written: the next collection tries them again.
    std::size_t echecs() const
    {
        return deRaison(messages::Raison::Illisible) + deRaison(messages::Raison::EcritureImpossible);
    }
};

struct ResultatCollecte {
    ComptesCollecte comptes;
    // The lines for the messages area, in order: the line naming the mail
    // folder and the working folder, one per created folder, the count
    // line, then the report: a line for each entry of the store not read
    // and each message that gave no answer text file, and a summary. When
    // nothing could be collected, the reason comes before the count.
    std::vector<std::string> lignes;
    // Those of the report's lines that name a failure counted by echecs().
    std::vector<std::string> echecs;
    // Why nothing could be done, when nothing could.
    std::string raison;
    // The reference folders that hold the answers of the messages
    // collected, filed now or before: where the tally goes next.
    std::set<std::string> dossiersReponses;
};

}  // namespace workflow
