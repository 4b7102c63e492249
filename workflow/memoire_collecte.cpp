// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/memoire_collecte.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/identite_fichier.h"
#include "workflow/donnees_programme.h"

namespace workflow {

namespace {

constexpr std::string_view Signature = "talvorin-memoire-collecte " TALVORIN_VERSION;

// One field of a line: tabs, line ends and backslashes escaped.
std::string Echappe(std::string_view texte)
{
    std::string resultat;
    resultat.reserve(texte.size());
    for (const char c : texte) {
        switch (c) {
        case '\\':
            resultat += "\\\\";
            break;
        case '\t':
            resultat += "\\t";
            break;
        case '\n':
            resultat += "\\n";
            break;
        case '\r':
            resultat += "\\r";
            break;
        default:
            resultat += c;
        }
    }
    return resultat;
}

std::optional<std::string> Desechappe(std::string_view champ)
{
    std::string resultat;
    resultat.reserve(champ.size());
    for (std::size_t i = 0; i < champ.size(); ++i) {
        if (champ[i] != '\\') {
            resultat += champ[i];
            continue;
        }
        if (++i == champ.size())
            return std::nullopt;
        switch (champ[i]) {
        case '\\':
            resultat += '\\';
            break;
        case 't':
            resultat += '\t';
            break;
        case 'n':
            resultat += '\n';
            break;
        case 'r':
            resultat += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return resultat;
}

template <typename Entier> std::optional<Entier> Nombre(std::string_view texte, int base = 10)
{
    Entier valeur{};
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur, base);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return valeur;
}

std::vector<std::string_view> Champs(std::string_view ligne)
{
    std::vector<std::string_view> champs;
    for (std::size_t debut = 0;;) {
        const std::size_t tab = ligne.find('\t', debut);
        champs.push_back(ligne.substr(debut, tab - debut));
        if (tab == std::string_view::npos)
            return champs;
        debut = tab + 1;
    }
}

char LettreDe(Souvenir::Genre genre)
{
    switch (genre) {
    case Souvenir::Genre::Raison:
        return 'R';
    case Souvenir::Genre::Classee:
        return 'C';
    case Souvenir::Genre::Existait:
        return 'E';
    }
    return 'R';
}

std::optional<Souvenir::Genre> GenreDe(std::string_view lettre)
{
    if (lettre == "R")
        return Souvenir::Genre::Raison;
    if (lettre == "C")
        return Souvenir::Genre::Classee;
    if (lettre == "E")
        return Souvenir::Genre::Existait;
    return std::nullopt;
}

constexpr std::size_t ChampsParLigne = 10;
// Reference folders kept open at most; the answers of others are looked up
// by their paths.
constexpr std::size_t DossiersOuverts = 64;

std::string Ligne(const std::string& cle, const Souvenir& souvenir)
{
    char empreinte[17];
    std::snprintf(empreinte, sizeof empreinte, "%016llx", static_cast<unsigned long long>(souvenir.empreinte));
    std::string ligne = Echappe(cle);
    for (const std::string& champ : {Echappe(souvenir.identite), std::string(empreinte), Echappe(souvenir.messageId),
             std::string(1, LettreDe(souvenir.genre)), std::to_string(static_cast<int>(souvenir.raison)),
             Echappe(souvenir.detail), Echappe(souvenir.dossier), Echappe(souvenir.fichier),
             Echappe(souvenir.reponse)}) {
        ligne += '\t';
        ligne += champ;
    }
    return ligne + '\n';
}

// Nothing from a line that is not one of ours: the memory is then dropped.
std::optional<std::pair<std::string, Souvenir>> LisLigne(std::string_view ligne)
{
    const auto champs = Champs(ligne);
    if (champs.size() != ChampsParLigne)
        return std::nullopt;
    auto cle = Desechappe(champs[0]);
    auto identite = Desechappe(champs[1]);
    const auto empreinte = Nombre<std::uint64_t>(champs[2], 16);
    auto messageId = Desechappe(champs[3]);
    const auto genre = GenreDe(champs[4]);
    const auto raison = Nombre<int>(champs[5]);
    auto detail = Desechappe(champs[6]);
    auto dossier = Desechappe(champs[7]);
    auto fichier = Desechappe(champs[8]);
    auto reponse = Desechappe(champs[9]);
    if (!cle || !identite || !empreinte || !messageId || !genre || !raison || !detail || !dossier || !fichier
        || !reponse || *raison < 0 || *raison > static_cast<int>(messages::Raison::EcritureImpossible))
        return std::nullopt;
    return std::pair(std::move(*cle),
        Souvenir{*genre, std::move(*identite), *empreinte, std::move(*messageId),
            static_cast<messages::Raison>(*raison), std::move(*detail), std::move(*dossier), std::move(*fichier),
            std::move(*reponse)});
}

}  // namespace

std::uint64_t EmpreinteMessage(std::string_view octets)
{
    return std::hash<std::string_view>{}(octets);
}

MemoireCollecte::MemoireCollecte(const std::string& lieu, const std::string& dossierCorrigible)
    : corrigible_(dossierCorrigible)
{
    if (lieu.empty())
        return;
    const std::string corrigible = esd::CheminAbsolu(dossierCorrigible);
    const std::string dossier = DossierDeDonnees("collectes");
    if (dossier.empty())
        return;
    char nom[32];
    std::snprintf(nom, sizeof nom, "%016llx.memoire",
        static_cast<unsigned long long>(EmpreinteMessage(lieu + '\0' + corrigible)));
    fichier_ = esd::JoinsChemin(dossier, nom);
    entete_ = std::string(Signature) + '\n' + Echappe(lieu) + '\n' + Echappe(corrigible) + '\n';

    const auto contenu = esd::LisFichier(fichier_);
    if (!contenu || !std::string_view(*contenu).starts_with(entete_))
        return;
    std::string_view reste = std::string_view(*contenu).substr(entete_.size());
    std::unordered_map<std::string, Souvenir> anciens;
    while (!reste.empty()) {
        const std::size_t fin = reste.find('\n');
        if (fin == std::string_view::npos)
            return;  // cut short: not written by us whole
        auto entree = LisLigne(reste.substr(0, fin));
        if (!entree)
            return;
        anciens.insert_or_assign(std::move(entree->first), std::move(entree->second));
        reste.remove_prefix(fin + 1);
    }
    anciens_ = std::move(anciens);
    for (const auto& [cle, souvenir] : anciens_) {
        if (souvenir.genre == Souvenir::Genre::Raison || dossiers_.contains(souvenir.dossier)
            || dossiers_.size() >= DossiersOuverts)
            continue;
        int erreur = 0;
        auto ouvert = esd::Dossier::ouvre(esd::JoinsChemin(corrigible_, souvenir.dossier), erreur);
        if (ouvert.ouvert())
            dossiers_.emplace(souvenir.dossier, std::move(ouvert));
    }
}

bool MemoireCollecte::connait(const std::string& cle, const std::string& identite) const
{
    const Souvenir* connu = souvenir(cle);
    return connu && !identite.empty() && connu->identite == identite;
}

const Souvenir* MemoireCollecte::souvenir(const std::string& cle) const
{
    const auto trouve = anciens_.find(cle);
    return trouve == anciens_.end() ? nullptr : &trouve->second;
}

bool MemoireCollecte::tientToujours(const Souvenir& souvenir) const
{
    return souvenir.genre == Souvenir::Genre::Raison
        || (!souvenir.reponse.empty() && reponseActuelle(souvenir) == souvenir.reponse);
}

std::string MemoireCollecte::reponseActuelle(const Souvenir& souvenir) const
{
    const auto dossier = dossiers_.find(souvenir.dossier);
    const auto reponse = dossier != dossiers_.end()
        ? dossier->second.identite(souvenir.fichier)
        : esd::IdentiteDuFichier(esd::JoinsChemin(esd::JoinsChemin(corrigible_, souvenir.dossier), souvenir.fichier));
    return reponse ? reponse->texte() : std::string();
}

void MemoireCollecte::garde(const std::string& cle)
{
    if (const auto trouve = anciens_.find(cle); trouve != anciens_.end())
        gardes_.push_back(&*trouve);
}

void MemoireCollecte::retiens(const std::string& cle, Souvenir souvenir)
{
    if (!fichier_.empty())
        nouveaux_.insert_or_assign(cle, std::move(souvenir));
}

void MemoireCollecte::constateReponse(const std::string& cle)
{
    const auto trouve = nouveaux_.find(cle);
    if (trouve == nouveaux_.end())
        return;
    trouve->second.reponse = reponseActuelle(trouve->second);
    if (trouve->second.reponse.empty())
        nouveaux_.erase(trouve);
}

void MemoireCollecte::enregistre() const
{
    if (fichier_.empty())
        return;
    // A collection of nothing new keeps every souvenir as it was: the file
    // says it already.
    if (nouveaux_.empty() && gardes_.size() == anciens_.size())
        return;
    std::string contenu = entete_;
    for (const auto* garde : gardes_)
        contenu += Ligne(garde->first, garde->second);
    for (const auto& [cle, souvenir] : nouveaux_)
        contenu += Ligne(cle, souvenir);
    // A memory that cannot be written only costs the next collection its
    // reading of every message.
    (void)esd::RemplaceFichier(fichier_, contenu);
}

}  // namespace workflow
