// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/source_copie_locale.h"

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/identite_fichier.h"
#include "workflow/messages_serveur.h"

namespace workflow {

SourceCopieLocale::SourceCopieLocale(const CopieLocale& copie, const std::string& dossierServeur)
    : dossier_(copie.dossier())
{
    for (const std::uint32_t uid : copie.etat().uids)
        messages_.push_back({std::to_string(uid), CopieLocale::NomDuMessage(uid)});
    if (messages_.empty())
        etat_ = {EtatSource::Genre::SansMessage, messages::DossierServeurVide(dossierServeur)};
}

std::optional<std::uint64_t> SourceCopieLocale::taille(std::size_t i) const
{
    return esd::TailleFichier(esd::JoinsChemin(dossier_, messages_[i].nom));
}

std::optional<std::string> SourceCopieLocale::lis(std::size_t i) const
{
    return esd::LisFichier(esd::JoinsChemin(dossier_, messages_[i].nom));
}

// A message of the copy keeps its file once downloaded: the next collection
// of nothing new reads none of them.
std::string SourceCopieLocale::lieu() const
{
    return esd::CheminAbsolu(dossier_);
}

std::optional<std::string> SourceCopieLocale::identite(std::size_t i) const
{
    const auto identite = esd::IdentiteDuFichier(esd::JoinsChemin(dossier_, messages_[i].nom));
    if (!identite)
        return std::nullopt;
    return identite->texte();
}

}  // namespace workflow
