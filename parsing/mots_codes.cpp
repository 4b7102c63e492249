// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/mots_codes.h"

#include <glib.h>

#include <memory>
#include <optional>

#include "esd/casse.h"
#include "esd/nettoyage.h"

namespace parsing {

namespace {

struct MotCode {
    std::size_t debut;
    std::size_t fin;  // past the closing "?="
    std::string_view jeu;
    std::string octets;  // the word's bytes, decoded from Q or B
};

int Hexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string DecodeQ(std::string_view texte)
{
    std::string octets;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '_') {
            octets.push_back(' ');
        } else if (texte[i] == '=' && i + 2 < texte.size() && Hexa(texte[i + 1]) >= 0 && Hexa(texte[i + 2]) >= 0) {
            octets.push_back(static_cast<char>(Hexa(texte[i + 1]) * 16 + Hexa(texte[i + 2])));
            i += 2;
        } else {
            octets.push_back(texte[i]);
        }
    }
    return octets;
}

std::string DecodeB(std::string_view texte)
{
    const std::string copie(texte);
    gsize longueur = 0;
    std::unique_ptr<guchar, decltype(&g_free)> octets(g_base64_decode(copie.c_str(), &longueur), &g_free);
    return std::string(reinterpret_cast<const char*>(octets.get()), longueur);
}

// The encoded word that starts at `debut`, if one does.
std::optional<MotCode> MotA(std::string_view valeur, std::size_t debut)
{
    if (valeur.substr(debut, 2) != "=?")
        return std::nullopt;
    const std::size_t finJeu = valeur.find('?', debut + 2);
    if (finJeu == std::string_view::npos || finJeu + 2 >= valeur.size() || valeur[finJeu + 2] != '?')
        return std::nullopt;
    const std::size_t finTexte = valeur.find("?=", finJeu + 3);
    if (finTexte == std::string_view::npos)
        return std::nullopt;
    const std::string_view texte = valeur.substr(finJeu + 3, finTexte - finJeu - 3);
    if (texte.find_first_of(" \t\r\n") != std::string_view::npos)
        return std::nullopt;
    const char codage = valeur[finJeu + 1];
    std::string octets;
    if (codage == 'Q' || codage == 'q')
        octets = DecodeQ(texte);
    else if (codage == 'B' || codage == 'b')
        octets = DecodeB(texte);
    else
        return std::nullopt;
    return MotCode{debut, finTexte + 2, valeur.substr(debut + 2, finJeu - debut - 2), std::move(octets)};
}

std::string EncodeB(std::string_view jeu, const std::string& octets)
{
    std::unique_ptr<gchar, decltype(&g_free)> base64(
        g_base64_encode(reinterpret_cast<const guchar*>(octets.data()), octets.size()), &g_free);
    return "=?" + std::string(jeu) + "?B?" + base64.get() + "?=";
}

}  // namespace

std::string FusionneMotsCodes(std::string_view valeur)
{
    std::string resultat;
    std::size_t i = 0;
    while (i < valeur.size()) {
        auto mot = MotA(valeur, i);
        if (!mot) {
            resultat.push_back(valeur[i++]);
            continue;
        }
        // Blanks between two encoded words are no part of the text.
        std::string octets = mot->octets;
        std::size_t fin = mot->fin;
        bool fusionne = false;
        for (;;) {
            std::size_t suivant = fin;
            while (suivant < valeur.size() && esd::EstBlanc(valeur[suivant]))
                ++suivant;
            const auto autre = MotA(valeur, suivant);
            if (!autre || !esd::EgalSansCasse(autre->jeu, mot->jeu))
                break;
            octets += autre->octets;
            fin = autre->fin;
            fusionne = true;
        }
        resultat += fusionne ? EncodeB(mot->jeu, octets) : std::string(valeur.substr(i, fin - i));
        i = fin;
    }
    return resultat;
}

}  // namespace parsing
