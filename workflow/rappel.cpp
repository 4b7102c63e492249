// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/rappel.h"

#include "workflow/resultats.h"
#include "workflow/messages_resultats.h"

namespace workflow {

namespace {

// Percent-encoding of a link's query: everything but the unreserved
// characters, so that no "&", "?", "#" or "%" of a subject or an address
// changes what the link says.
std::string EncodeDansLien(std::string_view texte)
{
    constexpr char Hexa[] = "0123456789ABCDEF";
    std::string encode;
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '@') {
            encode.push_back(c);
        } else {
            encode.push_back('%');
            encode.push_back(Hexa[octet >> 4]);
            encode.push_back(Hexa[octet & 15]);
        }
    }
    return encode;
}

}  // namespace

std::string AdressesACopier(const std::vector<std::string>& adresses)
{
    std::string texte;
    for (const std::string& adresse : adresses)
        texte += (texte.empty() ? "" : ", ") + adresse;
    return texte;
}

std::string ObjetDuQuestionnaire(const ListeInterroges& liste, const TableauDepouillement& tableau)
{
    if (!liste.objet.empty())
        return liste.objet;
    return ReferenceDuTableau(tableau);
}

std::string LienRappel(const std::vector<std::string>& adresses, std::string_view objet)
{
    std::string bcc;
    for (const std::string& adresse : adresses)
        bcc += (bcc.empty() ? "" : ",") + EncodeDansLien(adresse);
    return "mailto:?bcc=" + bcc + "&subject=" + EncodeDansLien(messages::ObjetDuRappel(objet));
}

bool LienTropLong(std::string_view lien)
{
    return lien.size() > LongueurMaxLien;
}

}  // namespace workflow
