// SPDX-License-Identifier: GPL-3.0-or-later
// Message conversion on arbitrary messages: the answer text file it writes
// reads back as exactly its lines, and its fields keep their shape; the same
// bytes split as a mail store never give a message outside them.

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
#include "parsing/mbox.h"
#include "verifie_reponse.h"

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

    fuzz::VerifieReponse(parsing::ExtraisLesChampsTxt(reponse));
    ::unlink(reponse.c_str());

    // The same bytes as a mail store: every message lies inside it.
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    for (const auto& plage : parsing::MessagesDeMbox(octets)) {
        if (plage.debut > size || plage.longueur > size - plage.debut)
            std::abort();
        parsing::DesechappeFrom(octets.substr(plage.debut, plage.longueur));
    }
    return 0;
}
