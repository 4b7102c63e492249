// Message conversion on arbitrary messages: the answer text file it writes
// reads back as exactly its lines, and its fields keep their shape.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "esd/lecteur.h"
#include "esd/fichier.h"
#include "fichier_fuzz.h"
#include "parsing/conversion.h"
#include "parsing/extraction.h"
#include "verifie_reponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::FichierFuzz message(std::string(reinterpret_cast<const char*>(data), size));
    const std::string reponse = message.chemin() + ".txt";
    if (!parsing::EmlToTxt(message.chemin(), reponse))
        std::abort();
    const auto ecrit = esd::LisFichier(reponse);
    if (!ecrit)
        std::abort();

    std::string relu;
    std::string ligne;
    if (!esd::OuvreLect(reponse))
        std::abort();
    for (bool premiere = true; esd::LisStr(ligne); premiere = false)
        relu += (premiere ? "" : "\r\n") + ligne;
    esd::FermeLect();
    if (relu != *ecrit)
        std::abort();

    fuzz::VerifieReponse(parsing::ExtraisLesChampsTxt(reponse));
    ::unlink(reponse.c_str());
    return 0;
}
