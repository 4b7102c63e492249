// SPDX-License-Identifier: GPL-3.0-or-later
#include "donnees.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

const char* const Prenoms[] = {
    "Alice", "Bernard", "Chloé", "Denis", "Élodie", "François", "Gaëlle", "Hélène", "Inès", "Jérôme", "Karine", "Loïc"};
const char* const Noms[] = {"Martin", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand", "Leroy", "Moreau",
    "Lefèvre", "Garcia", "Faure"};
// The empty entry yields answers without a remark; the two adjacent literals about car sharing
// form one long entry.
const char* const Remarques[] = {"Nous viendrons avec plaisir, à bientôt !", "Pas de préférence particulière.",
    "Je préfère la date de juin ; merci pour l'organisation.", "",
    "Possibilité de covoiturage depuis Montauban, écrire à l'avance. Départ vers 7 h 30 "
    "devant la mairie, retour en fin d'après-midi.",
    "Mon épouse est végétarienne : est-ce prévu au déjeuner ?"};

// N comes from the array itself, and the bounds are inclusive: 12 first names give an index from 0
// to 11. Each call advances the generator, so adding or moving a call changes all the data drawn
// after it.
template <typename T, std::size_t N> const T& Parmi(std::mt19937& hasard, const T (&choix)[N])
{
    return choix[std::uniform_int_distribution<std::size_t>(0, N - 1)(hasard)];
}

// Deletes the folder it names, with its contents, when it is destroyed; an empty path means there
// is nothing to delete.
class Suppression {
public:
    ~Suppression()
    {
        if (!chemin.empty()) {
            // With an error code, remove_all reports a failed deletion instead of throwing out of
            // the destructor.
            std::error_code erreur;
            std::filesystem::remove_all(chemin, erreur);
        }
    }
    std::filesystem::path chemin;
};

// Returns the text of one mail and sets nom to the matching file name, without extension. Names
// are drawn from short lists and repeat; numero, part of the address, keeps the file names
// distinct.
std::string Reponse(std::mt19937& hasard, std::size_t numero, std::string& nom)
{
    const std::string prenom = Parmi(hasard, Prenoms);
    const std::string famille = Parmi(hasard, Noms);
    const std::string adresse = "membre." + std::to_string(numero) + "@exemple.fr";
    nom = prenom + " " + famille + " (" + adresse + ")";
    std::vector<std::string> lignes = {"Return-Path: (" + adresse + ")",
        "Received: from mx.exemple.fr (mx.exemple.fr [192.0.2." + std::to_string(numero % 250)
            + "]) by mail.association.fr",
        "Message-ID: (" + std::to_string(hasard()) + "." + std::to_string(numero) + "@exemple.fr)",
        "Date: Mon, 2 Mar 2009 10:" + std::to_string(numero % 60) + ":00 +0100",
        "From: \"" + prenom + " " + famille + "\" <" + adresse + ">", "To: secretaire@association.fr",
        "Subject: Re: Excursion à Toulouse", "MIME-Version: 1.0", "Content-Type: text/plain; charset=utf-8",
        "Content-Transfer-Encoding: quoted-printable", "", "Bonjour,", "", "Voici mes réponses :", "",
        "------ QUESTIONNAIRE ------", "Notre référence  -|Toulouse 02|-  (ne pas modifier)", ""};
    std::uniform_int_distribution<int> personnes(0, 4);
    for (const char* date : {"14-17 mai", "21-24 juin", "17-20 septembre"}) {
        // The number drawn, 0 to 4, stands between the two bars with a space on each side.
        lignes.push_back(std::string(date) + " :   -| " + std::to_string(personnes(hasard))
            + " |- (écrire le nombre de personnes entre les deux barres verticales);");
        lignes.emplace_back();
    }
    // The opening bar, the remark and the closing bar are on three separate lines, so the remark's
    // field contains line breaks.
    lignes.push_back("Remarques ou propositions:  -|");
    lignes.push_back(Parmi(hasard, Remarques));
    lignes.push_back("|- (écrire entre les deux barres verticales)");
    lignes.insert(lignes.end(), {"", "Cordialement,", prenom, ""});
    // About one answer in three ends with quoted lines.
    if (hasard() % 3 == 0)
        lignes.insert(lignes.end(),
            {"> Le secrétaire du choeur-mixte a écrit :", "> Chers membres,", "> Merci de répondre avant le 15 mars.",
                ""});
    std::string texte;
    // The separator goes before each line but the first; as the last entry is empty, the text
    // still ends with a line break.
    for (std::size_t i = 0; i < lignes.size(); ++i)
        texte.append(i ? "\r\n" : "").append(lignes[i]);
    return texte;
}

}  // namespace

// An unset or empty variable gives the default; otherwise the leading decimal digits count, so
// "50x" gives 50 and "abc" gives 0.
std::size_t Nombre(const char* variable, std::size_t defaut)
{
    const char* valeur = std::getenv(variable);
    return valeur && *valeur ? std::strtoull(valeur, nullptr, 10) : defaut;
}

const std::filesystem::path& DossierDuBanc()
{
    // Static, so the folder is created at the first call, shared by later ones and deleted when
    // the program exits normally.
    static Suppression dossier;
    if (dossier.chemin.empty()) {
        // mkdtemp replaces the six X's in place, hence a writable string whose content is then the
        // real path.
        std::string modele = (std::filesystem::temp_directory_path() / "talvorin-bench-XXXXXX").string();
        if (!::mkdtemp(modele.data()))
            throw std::runtime_error("mkdtemp");
        dossier.chemin = modele;
    }
    return dossier.chemin;
}

const std::string& DossierDeReponses(std::size_t nombre)
{
    // One folder per count, filled once and reused. References into a map stay valid when other
    // counts are added, so callers may keep the one returned.
    static std::map<std::size_t, std::string> faits;
    if (const auto trouve = faits.find(nombre); trouve != faits.end())
        return trouve->second;
    const auto dossier = DossierDuBanc() / ("reponses-" + std::to_string(nombre));
    std::filesystem::create_directory(dossier);
    // The fixed seed gives the same answers at each run, which keeps timings comparable.
    std::mt19937 hasard(2009);
    std::string nom;
    for (std::size_t numero = 0; numero < nombre; ++numero) {
        // Sets nom, which the next line needs for the path.
        const std::string texte = Reponse(hasard, numero, nom);
        // Binary mode writes the line breaks exactly as built.
        std::ofstream(dossier / (nom + ".txt"), std::ios::binary) << texte;
    }
    return faits[nombre] = dossier.string();
}

// Row 0 comes on top of the rows asked for, and is filled like the others: lignes = 100 gives 101
// rows.
workflow::TableauDepouillement TableauDe(std::size_t lignes, int colonnes)
{
    std::mt19937 hasard(1793);
    workflow::TableauDepouillement tableau;
    tableau.fixeNbColonnes(colonnes);
    tableau.fixeNbLignes(static_cast<int>(lignes) + 1);
    std::vector<std::string> textes(static_cast<std::size_t>(colonnes));
    for (std::size_t r = 0; r <= lignes; ++r) {
        for (int c = 0; c < colonnes; ++c) {
            std::string& texte = textes[static_cast<std::size_t>(c)];
            // The kinds of text repeat every five columns: column 7 gives 2, the constant text.
            switch (c % 5) {
            case 0:
                texte = std::string(Parmi(hasard, Prenoms)) + " " + Parmi(hasard, Noms);
                break;
            case 1:
                texte = std::to_string(hasard() % 128);
                break;
            case 2:
                texte = "Toulouse 02";
                break;
            case 3:
                // A decimal comma, from "0,0" to "4,9".
                texte = std::to_string(hasard() % 5) + "," + std::to_string(hasard() % 10);
                break;
            default:
                texte = Parmi(hasard, Remarques);
            }
        }
        // The views point into textes, so they are taken once the whole row is filled.
        tableau.fixeLigne(static_cast<int>(r), std::vector<std::string_view>(textes.begin(), textes.end()));
    }
    return tableau;
}

}  // namespace bench
