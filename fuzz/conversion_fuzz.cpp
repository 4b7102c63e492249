// SPDX-License-Identifier: GPL-3.0-or-later
// Message conversion on arbitrary messages: the answer text file it writes
// reads back as exactly its lines, its fields keep their shape, and its size
// stays within a fixed multiple of the message's; the same bytes split as a
// mail store never give a message outside them, and split the same when given
// in two pieces.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "esd/lecteur.h"
#include "esd/fichier.h"
#include "fichier_fuzz.h"
#include "parsing/conversion.h"
#include "parsing/extraction.h"
#include "parsing/limites.h"
#include "parsing/mbox.h"
#include "verifie_reponse.h"

namespace {

// What one byte of a message may become in its answer text: a line break
// nested in quotes at the deepest level marked, its marks and CR LF. The
// header block adds a few bytes of its own (": ", the empty line after it).
constexpr std::size_t OctetsParOctetMax = 2 * parsing::ProfondeurCitationMax + 2;
constexpr std::size_t MargeEnTete = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::FichierFuzz message(std::string(reinterpret_cast<const char*>(data), size));
    const std::string reponse = message.chemin() + ".txt";
    if (!parsing::EmlToTxt(message.chemin(), reponse)) {
        // No mail message: nothing may have been written.
        if (esd::FichierExiste(reponse))
            std::abort();
        return 0;
    }
    const auto ecrit = esd::LisFichier(reponse);
    if (!ecrit)
        std::abort();
    if (ecrit->size() > OctetsParOctetMax * size + MargeEnTete || ecrit->size() > parsing::TailleTexteAdmise(size))
        std::abort();

    std::string relu;
    std::string ligne;
    esd::LecteurLignes lecteur;
    if (!lecteur.ouvre(reponse))
        std::abort();
    for (bool premiere = true; lecteur.lis(ligne); premiere = false)
        relu += (premiere ? "" : "\r\n") + ligne;
    lecteur.ferme();
    if (relu != *ecrit)
        std::abort();

    fuzz::VerifieReponse(parsing::ExtraisReponse(*ecrit), *ecrit);
    ::unlink(reponse.c_str());

    // The same bytes as a mail store: every message lies inside it.
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    parsing::DecoupeurMbox entier;
    entier.ajoute(octets);
    const auto plages = entier.termine();
    for (const auto& plage : plages) {
        if (plage.debut > size || plage.longueur > size - plage.debut)
            std::abort();
        parsing::DesechappeFrom(octets.substr(plage.debut, plage.longueur));
    }
    parsing::DecoupeurMbox enDeux;
    const std::size_t coupure = size == 0 ? 0 : data[0] % size;
    enDeux.ajoute(octets.substr(0, coupure));
    enDeux.ajoute(octets.substr(coupure));
    if (enDeux.termine() != plages)
        std::abort();
    return 0;
}
