// SPDX-License-Identifier: GPL-3.0-or-later
// Message conversion on arbitrary messages, as the collection reads them: the
// answer text it files reads back, as the tally cuts it, as exactly its lines,
// its fields keep their shape, and its size stays within a fixed multiple of
// the message's; the same bytes split as a mail store never give a message
// outside them, and split the same when given in two pieces.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "esd/lecteur.h"
#include "parsing/extraction.h"
#include "parsing/limites.h"
#include "parsing/mbox.h"
#include "parsing/texte_reponse.h"
#include "verifie_reponse.h"

namespace {

// What one byte of a message may become in its answer text: a line break
// nested in quotes at the deepest level marked, its marks and CR LF. The
// header block adds a few bytes of its own (": ", the empty line after it).
constexpr std::size_t OctetsParOctetMax = 2 * parsing::ProfondeurCitationMax + 2;
constexpr std::size_t MargeEnTete = 64;

// The answer text of a message within the limits, as the collection files it.
void VerifieTexte(std::string_view octets)
{
    const parsing::TexteReponse reponse = parsing::TexteDeReponse(octets);
    if (!reponse.estMessage || reponse.exces != parsing::Exces::Aucun)
        return;
    const std::string& texte = reponse.texte;
    if (texte.size() > OctetsParOctetMax * octets.size() + MargeEnTete
        || texte.size() > parsing::TailleTexteAdmise(octets.size()))
        std::abort();

    std::string copie = texte;
    std::vector<std::string_view> lignes;
    esd::DecoupeLignes(copie, lignes);
    std::string relu;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        relu.append(i == 0 ? "" : "\r\n").append(lignes[i]);
    if (relu != texte)
        std::abort();

    fuzz::VerifieReponse(parsing::ExtraisReponse(texte), texte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    VerifieTexte(octets);

    // The same bytes as a mail store: every message lies inside it.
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
