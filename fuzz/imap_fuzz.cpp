// SPDX-License-Identifier: GPL-3.0-or-later
// The IMAP response reader on whatever a server may send, in pieces of any
// size: it must neither crash nor hold a literal past its limit, and every
// folder name it decodes must encode back to a name that decodes the same.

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

void VerifieValeurs(const std::vector<parsing::ValeurImap>& valeurs, std::size_t profondeur)
{
    if (profondeur > parsing::ProfondeurMaxImap + 1)
        std::abort();
    for (const auto& valeur : valeurs) {
        if (valeur.texte.size() > Limite + parsing::LimiteLigneImap)
            std::abort();
        VerifieNom(valeur.texte);
        VerifieValeurs(valeur.liste, profondeur + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const std::size_t morceau = 1 + data[0] % 64;
    const std::string_view octets(reinterpret_cast<const char*>(data) + 1, size - 1);
    parsing::LecteurReponsesImap lecteur(Limite);
    parsing::ReponseImap reponse;
    for (std::size_t debut = 0; debut < octets.size(); debut += morceau) {
        lecteur.ajoute(octets.substr(debut, morceau));
        auto resultat = parsing::LecteurReponsesImap::Resultat::Complete;
        while ((resultat = lecteur.suivante(reponse)) == parsing::LecteurReponsesImap::Resultat::Complete)
            VerifieValeurs(reponse.valeurs, 0);
        if (resultat == parsing::LecteurReponsesImap::Resultat::Malformee)
            return 0;
    }
    return 0;
}
