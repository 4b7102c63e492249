// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/copie_locale.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <cstdio>
#include <sstream>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "workflow/donnees_programme.h"
#include "workflow/messages_serveur.h"

namespace workflow {

namespace {

constexpr std::string_view EnTeteEtat = "talvorin imap 1";

// One name of a single level whatever the account or folder holds: "/", "%"
// and control characters percent-encoded, and a leading dot, so that "..",
// a sub-folder or a hidden name can never come out of it.
std::string NomSur(const std::string& texte)
{
    std::string nom;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        if (octet < 0x20 || octet == 0x7f || octet == '/' || octet == '\\' || octet == '%'
            || (i == 0 && octet == '.')) {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", octet);
            nom += code;
        } else {
            nom += static_cast<char>(octet);
        }
    }
    return nom;
}

constexpr const char* MisesDeCote = "mises-de-cote";

std::string NomMiseDeCote(std::uint32_t validite)
{
    return "uidvalidity-" + std::to_string(validite);
}

// Moves the parts of a copy that are there, in this order.
bool DeplaceCopie(const std::string& de, const std::string& vers, std::initializer_list<const char*> parties)
{
    for (const char* partie : parties) {
        const std::string chemin = esd::JoinsChemin(de, partie);
        if ((esd::DossierExiste(chemin) || esd::FichierExiste(chemin))
            && !esd::RenommeSansEcraser(chemin, esd::JoinsChemin(vers, partie)))
            return false;
    }
    return true;
}

// The set-aside copies, the one used last first.
std::vector<std::filesystem::path> MisesDeCoteParAge(const std::string& dossier)
{
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> copies;
    std::error_code erreur;
    for (const auto& entree : std::filesystem::directory_iterator(dossier, erreur)) {
        std::error_code sansDate;
        const auto date = std::filesystem::last_write_time(entree.path() / "etat", sansDate);
        copies.emplace_back(sansDate ? std::filesystem::file_time_type::min() : date, entree.path());
    }
    std::sort(copies.begin(), copies.end(), std::greater<>());
    std::vector<std::filesystem::path> chemins;
    for (auto& [date, chemin] : copies)
        chemins.push_back(std::move(chemin));
    return chemins;
}

std::optional<std::uint32_t> Uid(std::string_view texte)
{
    std::uint32_t uid = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), uid);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return uid;
}

}  // namespace

CopieLocale::CopieLocale(const std::string& dossierDonnees, const CompteImap& compte)
    : compte_(esd::JoinsChemin(dossierDonnees, NomSur(CleDuCompte(compte)))),
      dossier_(esd::JoinsChemin(compte_, NomSur(compte.dossier))), fichierEtat_(esd::JoinsChemin(dossier_, "etat"))
{
}

bool CopieLocale::prepare()
{
    // tmp/ stays empty: each message is made whole in a file without a name
    // before it takes its name in cur/. Other Maildir readers expect it.
    return esd::CreeDossierManquant(compte_) && esd::CreeDossierManquant(dossier_)
        && esd::CreeDossierManquant(esd::JoinsChemin(dossier_, "cur"))
        && esd::CreeDossierManquant(esd::JoinsChemin(dossier_, "new"))
        && esd::CreeDossierManquant(esd::JoinsChemin(dossier_, "tmp"));
}

EtatCopie CopieLocale::etat() const
{
    EtatCopie etat;
    const auto contenu = esd::LisFichier(fichierEtat_);
    if (!contenu)
        return etat;
    std::istringstream lignes(*contenu);
    std::string ligne;
    if (!std::getline(lignes, ligne) || ligne != EnTeteEtat || !std::getline(lignes, ligne)
        || !ligne.starts_with("uidvalidity "))
        return etat;
    const auto validite = Uid(std::string_view(ligne).substr(12));
    if (!validite)
        return etat;
    std::vector<std::uint32_t> uids;
    while (std::getline(lignes, ligne)) {
        const auto uid = Uid(ligne);
        if (!uid || *uid == 0 || (!uids.empty() && *uid <= uids.back()))
            return etat;
        uids.push_back(*uid);
    }
    etat.uidValidity = *validite;
    etat.uids = std::move(uids);
    return etat;
}

bool CopieLocale::enregistre(const EtatCopie& etat) const
{
    std::string contenu = std::string(EnTeteEtat) + "\nuidvalidity " + std::to_string(etat.uidValidity) + "\n";
    for (const std::uint32_t uid : etat.uids)
        contenu += std::to_string(uid) + "\n";
    return esd::RemplaceFichier(fichierEtat_, contenu) == esd::ResultatEcriture::Ecrit;
}

std::string CopieLocale::NomDuMessage(std::uint32_t uid)
{
    return "cur/" + std::to_string(uid) + ".eml";
}

bool CopieLocale::garde(std::uint32_t uid, const std::string& octets) const
{
    const std::string chemin = esd::JoinsChemin(dossier_, NomDuMessage(uid));
    if (esd::CreeFichierComplet(chemin, octets) == esd::ResultatEcriture::Ecrit)
        return true;
    // A file the state does not list yet may have been cut by a power loss
    // before the disk was synced: it is kept only when it holds these bytes.
    if (!esd::FichierExiste(chemin))
        return false;
    return esd::LisFichier(chemin) == octets || esd::RemplaceFichier(chemin, octets) == esd::ResultatEcriture::Ecrit;
}

bool CopieLocale::metDeCote(
    std::uint32_t ancienneValidite, std::uint32_t nouvelleValidite, std::vector<std::string>& lignes) const
{
    const std::string misesDeCote = esd::JoinsChemin(dossier_, MisesDeCote);
    if (!esd::CreeDossierManquant(misesDeCote))
        return false;
    std::error_code erreur;
    const std::string ancienne = esd::JoinsChemin(misesDeCote, NomMiseDeCote(ancienneValidite));
    std::filesystem::remove_all(ancienne, erreur);
    // The place reads as an empty copy from the first move to the last: its
    // state leaves first and comes back last.
    if (!esd::CreeDossier(ancienne) || !DeplaceCopie(dossier_, ancienne, {"etat", "cur", "new", "tmp"}))
        return false;
    const std::string revenue = esd::JoinsChemin(misesDeCote, NomMiseDeCote(nouvelleValidite));
    if (esd::DossierExiste(revenue)) {
        if (!DeplaceCopie(revenue, dossier_, {"cur", "new", "tmp", "etat"}))
            return false;
        std::filesystem::remove_all(revenue, erreur);
    }
    const auto copies = MisesDeCoteParAge(misesDeCote);
    for (std::size_t i = MisesDeCoteMax; i < copies.size(); ++i) {
        std::filesystem::remove_all(copies[i], erreur);
        lignes.push_back(messages::MiseDeCoteSupprimee(copies[i].string()));
    }
    return true;
}

std::string DossierDonneesImap()
{
    return DossierDeDonnees("imap");
}

}  // namespace workflow
