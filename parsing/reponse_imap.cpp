// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/reponse_imap.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace parsing {

namespace {

bool EstCaractereAtome(char c)
{
    const auto octet = static_cast<unsigned char>(c);
    return octet > 0x20 && octet != 0x7f && c != '(' && c != ')' && c != '{' && c != '"';
}

std::string EnCapitales(std::string texte)
{
    for (char& c : texte)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return texte;
}

// The size announced by a literal's opening "{N}" or "{N+}" that ends the
// line, or nothing when the line ends otherwise.
std::optional<std::uint64_t> LitteralEnFin(std::string_view ligne)
{
    if (ligne.empty() || ligne.back() != '}')
        return std::nullopt;
    const auto ouvrante = ligne.rfind('{');
    if (ouvrante == std::string_view::npos)
        return std::nullopt;
    std::string_view chiffres = ligne.substr(ouvrante + 1, ligne.size() - ouvrante - 2);
    if (!chiffres.empty() && chiffres.back() == '+')
        chiffres.remove_suffix(1);
    std::uint64_t taille = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), taille);
    if (chiffres.empty() || erreur != std::errc() || fin != chiffres.data() + chiffres.size())
        return std::nullopt;
    return taille;
}

std::string_view SansRetourChariot(std::string_view ligne)
{
    if (!ligne.empty() && ligne.back() == '\r')
        ligne.remove_suffix(1);
    return ligne;
}

// Reads the values of one complete response, literals included.
class Analyseur {
public:
    explicit Analyseur(std::string_view texte) : texte_(texte) {}

    bool lis(ReponseImap& reponse)
    {
        reponse = {};
        reponse.etiquette = atome();
        if (reponse.etiquette.empty())
            return false;
        if (reponse.etiquette == "+") {
            espace();
            reponse.texte = resteDeLaLigne();
            return true;
        }
        if (!espace())
            return finDeLigne();
        const std::size_t avantStatut = position_;
        const std::string statut = EnCapitales(atome());
        if (statut == "OK" || statut == "NO" || statut == "BAD" || statut == "BYE" || statut == "PREAUTH") {
            reponse.statut = statut;
            return lisStatut(reponse);
        }
        position_ = avantStatut;
        return lisValeurs(reponse.valeurs, 0, false);
    }

private:
    bool lisStatut(ReponseImap& reponse)
    {
        espace();
        if (regarde() == '[') {
            const auto fermante = texte_.find(']', position_);
            const auto finLigne = texte_.find('\n', position_);
            if (fermante == std::string_view::npos || fermante > finLigne)
                return false;
            reponse.code = std::string(texte_.substr(position_ + 1, fermante - position_ - 1));
            position_ = fermante + 1;
            espace();
        }
        reponse.texte = resteDeLaLigne();
        return true;
    }

    bool lisValeurs(std::vector<ValeurImap>& valeurs, std::size_t profondeur, bool dansListe)
    {
        if (profondeur > ProfondeurMaxImap)
            return false;
        while (true) {
            const char c = regarde();
            if (c == ')')
                return dansListe && (++position_, true);
            if (c == '\r' || c == '\n' || position_ >= texte_.size())
                return !dansListe && finDeLigne();
            ValeurImap valeur;
            if (!lisValeur(valeur, profondeur))
                return false;
            valeurs.push_back(std::move(valeur));
            if (regarde() == ' ')
                ++position_;
        }
    }

    bool lisValeur(ValeurImap& valeur, std::size_t profondeur)
    {
        switch (regarde()) {
        case '(':
            ++position_;
            valeur.genre = ValeurImap::Genre::Liste;
            return lisValeurs(valeur.liste, profondeur + 1, true);
        case '"':
            valeur.genre = ValeurImap::Genre::Chaine;
            return quotee(valeur.texte);
        case '{':
            valeur.genre = ValeurImap::Genre::Chaine;
            return litteral(valeur.texte);
        default:
            valeur.texte = atome();
            if (valeur.texte.empty())
                return false;
            if (EnCapitales(valeur.texte) == "NIL")
                valeur.genre = ValeurImap::Genre::Nil;
            return true;
        }
    }

    bool quotee(std::string& texte)
    {
        for (++position_; position_ < texte_.size(); ++position_) {
            char c = texte_[position_];
            if (c == '"') {
                ++position_;
                return true;
            }
            if (c == '\r' || c == '\n')
                return false;
            if (c == '\\') {
                if (++position_ >= texte_.size())
                    return false;
                c = texte_[position_];
            }
            texte += c;
        }
        return false;
    }

    // The response's extent was found with the same rule: the literal's
    // bytes are all there.
    bool litteral(std::string& texte)
    {
        const auto finLigne = texte_.find('\n', position_);
        if (finLigne == std::string_view::npos)
            return false;
        const auto taille = LitteralEnFin(SansRetourChariot(texte_.substr(position_, finLigne - position_)));
        if (!taille || *taille > texte_.size() - finLigne - 1)
            return false;
        texte.assign(texte_.substr(finLigne + 1, *taille));
        position_ = finLigne + 1 + *taille;
        return true;
    }

    std::string atome()
    {
        const std::size_t debut = position_;
        while (position_ < texte_.size() && EstCaractereAtome(texte_[position_]))
            ++position_;
        return std::string(texte_.substr(debut, position_ - debut));
    }

    bool espace()
    {
        if (regarde() != ' ')
            return false;
        ++position_;
        return true;
    }

    std::string resteDeLaLigne()
    {
        const auto finLigne = std::min(texte_.find('\n', position_), texte_.size());
        std::string reste(SansRetourChariot(texte_.substr(position_, finLigne - position_)));
        position_ = finLigne;
        return reste;
    }

    bool finDeLigne() const
    {
        const std::string_view reste = texte_.substr(std::min(position_, texte_.size()));
        return reste == "\r\n" || reste == "\n" || reste.empty();
    }

    char regarde() const { return position_ < texte_.size() ? texte_[position_] : '\0'; }

    std::string_view texte_;
    std::size_t position_ = 0;
};

}  // namespace

LecteurReponsesImap::LecteurReponsesImap(std::size_t limiteLitteral) : limiteLitteral_(limiteLitteral)
{
}

void LecteurReponsesImap::ajoute(std::string_view octets)
{
    // What was handed over already is dropped before the buffer grows.
    if (debut_ > 0 && debut_ >= tampon_.size() / 2) {
        tampon_.erase(0, debut_);
        ligne_ -= debut_;
        recherche_ -= debut_;
        debut_ = 0;
    }
    tampon_.append(octets);
}

// Where the response that starts the buffer ends, past its line feed; 0 while
// incomplete. The search goes on from where the last one stopped, so that a
// response arriving in many pieces is scanned once.
std::size_t LecteurReponsesImap::finDeReponse(bool& malformee)
{
    while (true) {
        if (recherche_ < ligne_) {
            // Inside a literal: its bytes are skipped whole once all there.
            if (tampon_.size() < ligne_)
                return 0;
            recherche_ = ligne_;
        }
        const auto finLigne = tampon_.find('\n', recherche_);
        const std::size_t longueur = (finLigne == std::string::npos ? tampon_.size() : finLigne) - ligne_;
        if (longueur > LimiteLigneImap) {
            malformee = true;
            return 0;
        }
        if (finLigne == std::string::npos) {
            recherche_ = tampon_.size();
            return 0;
        }
        const auto taille
            = LitteralEnFin(SansRetourChariot(std::string_view(tampon_).substr(ligne_, finLigne - ligne_)));
        if (!taille) {
            ligne_ = recherche_ = finLigne + 1;
            return finLigne + 1;
        }
        litteraux_ += *taille;
        if (*taille > limiteLitteral_ || litteraux_ > limiteLitteral_) {
            malformee = litteralTropLong_ = true;
            return 0;
        }
        ligne_ = finLigne + 1 + *taille;
        recherche_ = finLigne + 1;
    }
}

LecteurReponsesImap::Resultat LecteurReponsesImap::suivante(ReponseImap& reponse)
{
    bool malformee = false;
    const std::size_t fin = finDeReponse(malformee);
    if (malformee)
        return Resultat::Malformee;
    if (fin == 0)
        return Resultat::Incomplete;
    Analyseur analyseur(std::string_view(tampon_).substr(debut_, fin - debut_));
    debut_ = fin;
    litteraux_ = 0;
    return analyseur.lis(reponse) ? Resultat::Complete : Resultat::Malformee;
}

bool ChaineImapPermise(std::string_view texte)
{
    return std::all_of(texte.begin(), texte.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::string ChaineImapQuotee(std::string_view texte)
{
    std::string quotee = "\"";
    for (const char c : texte) {
        if (c == '"' || c == '\\')
            quotee += '\\';
        quotee += c;
    }
    return quotee + '"';
}

}  // namespace parsing
