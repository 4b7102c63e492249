// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A store of mail messages the collection reads from: a folder of message
// files, mbox files, a Maildir, or a server's messages kept on disk. The
// collection knows nothing else of a store: a new kind of store is a new
// class behind this interface, and the filing stays as it is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "esd/parallele.h"

namespace workflow {

// What the source could make of its store before any message is read.
struct EtatSource {
    enum class Genre {
        Lue,
        // Nothing to read: an ordinary outcome, explained to the user.
        SansMessage,
        // The store cannot be reached or listed: nothing can be collected.
        Inaccessible,
    };
    Genre genre = Genre::Lue;
    // For SansMessage and Inaccessible: the French sentence that says why and
    // what to do (from workflow/messages.h).
    std::string explication;
};

struct MessageSource {
    // The same message keeps its key from one collection to the next as long
    // as the store keeps it (a file name, a server's UID).
    std::string cle;
    // What the report names: a file the user can open, relative to the store.
    std::string nom;
    // Position from 1 within a file holding many messages (an mbox); 0 for a
    // message that is a file of its own.
    std::size_t rang = 0;
};

// Why an entry of the store is not read as a message.
enum class RaisonNonLue {
    SousDossier,
    BoucleDeLiens,
    LienSansCible,
    Fifo,
    Socket,
    Peripherique,
    Inaccessible,
};

struct EntreeNonLue {
    std::string nom;
    RaisonNonLue raison;
};

class SourceCourrier {
public:
    SourceCourrier() = default;
    SourceCourrier(const SourceCourrier&) = delete;
    SourceCourrier& operator=(const SourceCourrier&) = delete;
    virtual ~SourceCourrier() = default;

    virtual const EtatSource& etat() const = 0;
    // The filing order: when a sender replied more than once to a
    // questionnaire, the first of their replies in this list is the one filed.
    virtual const std::vector<MessageSource>& messages() const = 0;
    // The bytes of messages()[i] as its mail program wrote them, whole; nothing
    // when they cannot be read whole (gone, cut short, no right to read): the
    // message is then reported unreadable, files no answer, and the next
    // collection tries it again.
    virtual std::optional<std::string> lis(std::size_t i) const = 0;
    // The bytes lis(i) will read, when known beforehand: the memory that
    // decoding them takes is then reserved before they are read.
    virtual std::optional<std::uint64_t> taille(std::size_t) const { return std::nullopt; }
    // True when lis may run on several threads at once.
    virtual bool lecturesParalleles() const = 0;
    // The entries of the store that are neither messages nor read, each with
    // why, for the report.
    virtual const std::vector<EntreeNonLue>& nonLues() const = 0;
    // Where the store is, the same from one collection to the next: what a
    // collection made of each of its messages is remembered under it, so
    // that the next reads only what is new or changed. Empty: nothing is
    // remembered.
    virtual std::string lieu() const { return {}; }
    // What the bytes of messages()[i] are, known without reading them (a
    // file's identity), on the thread that may read it next; nothing when
    // only the bytes tell (a message within an mbox).
    virtual std::optional<std::string> identite(std::size_t) const { return std::nullopt; }
};

// Reads the messages of `source` and hands each one's result to
// consomme(i, result) in the source's order, as esd::TraiteEnOrdre does; the
// reads run on several threads when the source allows it.
template <typename Resultat, typename Calcul, typename Consommation>
void ParcoursEnOrdre(const SourceCourrier& source, Calcul calcule, Consommation consomme)
{
    const std::size_t total = source.messages().size();
    if (source.lecturesParalleles()) {
        esd::TraiteEnOrdre<Resultat>(total, calcule, consomme);
        return;
    }
    for (std::size_t i = 0; i < total; ++i)
        if (!consomme(i, calcule(i)))
            return;
}

}  // namespace workflow
