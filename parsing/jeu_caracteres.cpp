// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/jeu_caracteres.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>
#include <vector>

#include "esd/casse.h"
#include "esd/windows1252.h"

namespace parsing {

namespace {

struct FermeConvertisseur {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// Labels that mail programs put on Windows-1252 text: as web browsers do,
// Latin-1 and ASCII are read as Windows-1252, whose bytes 128 to 159 carry
// the typographic apostrophe, the euro sign and the like.
std::string_view Etiquette(std::string_view jeu)
{
    for (std::string_view alias : {"iso-8859-1", "iso8859-1", "latin1", "l1", "us-ascii", "ascii", "iso_8859-1"})
        if (esd::EgalSansCasse(jeu, alias))
            return "windows-1252";
    return jeu;
}

// Nothing when the set is unknown or the bytes are not valid in it.
std::optional<std::string> Decode(std::string_view octets, std::string_view jeu)
{
    UErrorCode erreur = U_ZERO_ERROR;
    std::unique_ptr<UConverter, FermeConvertisseur> convertisseur(ucnv_open(std::string(jeu).c_str(), &erreur));
    if (U_FAILURE(erreur))
        return std::nullopt;
    ucnv_setToUCallBack(convertisseur.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &erreur);
    std::vector<UChar> utf16(octets.size() + 1);
    const int32_t longueur = ucnv_toUChars(convertisseur.get(), utf16.data(), static_cast<int32_t>(utf16.size()),
        octets.data(), static_cast<int32_t>(octets.size()), &erreur);
    if (erreur == U_BUFFER_OVERFLOW_ERROR) {
        erreur = U_ZERO_ERROR;
        utf16.resize(static_cast<std::size_t>(longueur) + 1);
        ucnv_toUChars(convertisseur.get(), utf16.data(), static_cast<int32_t>(utf16.size()), octets.data(),
            static_cast<int32_t>(octets.size()), &erreur);
    }
    if (U_FAILURE(erreur))
        return std::nullopt;
    std::string utf8(static_cast<std::size_t>(longueur) * 3, '\0');
    int32_t ecrits = 0;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &ecrits, utf16.data(), longueur, &erreur);
    if (U_FAILURE(erreur))
        return std::nullopt;
    utf8.resize(static_cast<std::size_t>(ecrits));
    return utf8;
}

}  // namespace

std::string TexteEnUtf8(std::string_view octets, std::string_view jeuDeclare)
{
    const std::string_view jeu = Etiquette(jeuDeclare);
    if (esd::EgalSansCasse(jeu, "utf-8") || esd::EgalSansCasse(jeu, "utf8") || jeu.empty()) {
        if (esd::EstUtf8Valide(octets))
            return std::string(octets);
    } else if (auto texte = Decode(octets, jeu)) {
        return *std::move(texte);
    }
    if (esd::EstUtf8Valide(octets))
        return std::string(octets);
    return esd::Windows1252VersUtf8(octets);
}

}  // namespace parsing
