// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/copie_locale.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "workflow/donnees_programme.h"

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

bool CreeDossierManquant(const std::string& chemin)
{
    return esd::DossierExiste(chemin) || esd::CreeDossier(chemin);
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
      dossier_(esd::JoinsChemin(compte_, NomSur(compte.dossier))), fichierEtat_(dossier_ + ".etat")
{
}

bool CopieLocale::prepare()
{
    // tmp/ stays empty: each message is made whole in a file without a name
    // before it takes its name in cur/. Other Maildir readers expect it.
    return CreeDossierManquant(compte_) && CreeDossierManquant(dossier_)
        && CreeDossierManquant(esd::JoinsChemin(dossier_, "cur"))
        && CreeDossierManquant(esd::JoinsChemin(dossier_, "new"))
        && CreeDossierManquant(esd::JoinsChemin(dossier_, "tmp"));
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

bool CopieLocale::metDeCote(std::uint32_t ancienneValidite) const
{
    const std::string ancien = dossier_ + ".uidvalidity-" + std::to_string(ancienneValidite);
    if (!esd::RenommeSansEcraser(dossier_, ancien))
        return false;
    (void)esd::RenommeSansEcraser(fichierEtat_, ancien + ".etat");
    return true;
}

std::string DossierDonneesImap()
{
    return DossierDeDonnees("imap");
}

}  // namespace workflow
