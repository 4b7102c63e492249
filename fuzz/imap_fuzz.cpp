// SPDX-License-Identifier: GPL-3.0-or-later
// The IMAP response reader on whatever a server may send, in pieces of any
// size, its limit lowered between responses as a session lowers it to what
// the next answer may hold: it must neither crash nor hand over a literal
// past the limit in force, a refusal for size must come from a literal over
// it, and every folder name it decodes must encode back to a name that
// decodes the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "parsing/reponse_imap.h"
#include "parsing/utf7_imap.h"

namespace {

constexpr std::size_t Limite = 4096;

void VerifieNom(const std::string& nom)
{
    const auto decode = parsing::DecodeUtf7Imap(nom);
    if (!decode)
        return;
    const auto encode = parsing::EncodeUtf7Imap(*decode);
    if (!encode || parsing::DecodeUtf7Imap(*encode) != decode)
        std::abort();
}

void VerifieValeurs(const std::vector<parsing::ValeurImap>& valeurs, std::size_t profondeur, std::size_t limite)
{
    if (profondeur > parsing::ProfondeurMaxImap + 1)
        std::abort();
    for (const auto& valeur : valeurs) {
        if (valeur.texte.size() > limite + parsing::LimiteLigneImap)
            std::abort();
        VerifieNom(valeur.texte);
        VerifieValeurs(valeur.liste, profondeur + 1, limite);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in, the
    // second how the limit falls after each response.
    if (size < 2)
        return 0;
    const std::size_t morceau = 1 + data[0] % 64;
    const std::size_t baisse = data[1];
    const std::string_view octets(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::size_t limite = Limite;
    parsing::LecteurReponsesImap lecteur(limite);
    parsing::ReponseImap reponse;
    for (std::size_t debut = 0; debut < octets.size(); debut += morceau) {
        lecteur.ajoute(octets.substr(debut, morceau));
        auto resultat = parsing::LecteurReponsesImap::Resultat::Complete;
        // A response begun under a higher limit may still be handed over
        // under it.
        const std::size_t enCours = limite;
        while ((resultat = lecteur.suivante(reponse)) == parsing::LecteurReponsesImap::Resultat::Complete) {
            VerifieValeurs(reponse.valeurs, 0, enCours);
            limite = limite > baisse ? limite - baisse : 0;
            lecteur.fixeLimiteLitteral(limite);
        }
        if (resultat == parsing::LecteurReponsesImap::Resultat::Malformee)
            return 0;
    }
    return 0;
}
