// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/mots_codes.h"

#include <glib.h>

#include <memory>
#include <optional>

#include "esd/casse.h"
#include "esd/nettoyage.h"
#include "esd/url.h"

namespace parsing {

namespace {

struct MotCode {
    std::size_t debut;
    std::size_t fin;  // past the closing "?="
    std::string_view jeu;
    std::string octets;  // the word's bytes, decoded from Q or B
};

std::string DecodeQ(std::string_view texte)
{
    std::string octets;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '_') {
            octets.push_back(' ');
        } else if (texte[i] == '=' && i + 2 < texte.size() && esd::ValeurHexa(texte[i + 1]) >= 0
            && esd::ValeurHexa(texte[i + 2]) >= 0) {
            octets.push_back(static_cast<char>(esd::ValeurHexa(texte[i + 1]) * 16 + esd::ValeurHexa(texte[i + 2])));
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

// Where the next "?=" and the next blank stand at or after a position.
// Encoded words are looked for from left to right: each search goes on from
// the one before, so that a value holding many "=?" before the same "?=" is
// read in time linear in its length.
class Reperes {
public:
    explicit Reperes(std::string_view valeur) : valeur_(valeur) {}

    std::size_t finDeMot(std::size_t debut)
    {
        return suivant(fin_, debut, [&] { return valeur_.find("?=", debut); });
    }
    std::size_t blanc(std::size_t debut)
    {
        return suivant(blanc_, debut, [&] { return valeur_.find_first_of(" \t\r\n", debut); });
    }

private:
    struct Recherche {
        std::size_t depuis = std::string_view::npos;
        std::size_t trouve = std::string_view::npos;
    };

    // What was found from `depuis` holds for any later start up to it.
    template <typename Cherche> static std::size_t suivant(Recherche& recherche, std::size_t debut, Cherche cherche)
    {
        if (recherche.depuis > debut || recherche.trouve < debut) {
            recherche.depuis = debut;
            recherche.trouve = cherche();
        }
        return recherche.trouve;
    }

    std::string_view valeur_;
    Recherche fin_;
    Recherche blanc_;
};

// The encoded word that starts at `debut`, if one does.
std::optional<MotCode> MotA(std::string_view valeur, std::size_t debut, Reperes& reperes)
{
    if (valeur.substr(debut, 2) != "=?")
        return std::nullopt;
    const std::size_t finJeu = valeur.find('?', debut + 2);
    if (finJeu == std::string_view::npos || finJeu + 2 >= valeur.size() || valeur[finJeu + 2] != '?')
        return std::nullopt;
    const std::size_t finTexte = reperes.finDeMot(finJeu + 3);
    if (finTexte == std::string_view::npos || reperes.blanc(finJeu + 3) < finTexte)
        return std::nullopt;
    const std::string_view texte = valeur.substr(finJeu + 3, finTexte - finJeu - 3);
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
    Reperes reperes(valeur);
    std::string resultat;
    std::size_t i = 0;
    while (i < valeur.size()) {
        auto mot = MotA(valeur, i, reperes);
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
            const auto autre = MotA(valeur, suivant, reperes);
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
