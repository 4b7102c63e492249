// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/dossier_courrier.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "esd/casse.h"
#include "esd/chemins.h"
#include "esd/dossier.h"
#include "esd/fichier.h"
#include "esd/parallele.h"
#include "workflow/listing.h"
#include "workflow/messages.h"

namespace workflow {

namespace {

// Enough for any "From " line a mail program writes.
constexpr std::size_t TailleDebut = 4096;
constexpr std::size_t TailleBloc = 1 << 20;

bool EstDebutDeMbox(const std::optional<std::string>& debut)
{
    return debut && parsing::EstMbox(*debut);
}

// A file chosen alone, which its folder need not let list.
bool CommenceCommeMbox(const std::string& chemin)
{
    return EstDebutDeMbox(esd::LisDebut(chemin, TailleDebut));
}

struct PremierRegard {
    bool estMbox = false;
    esd::FichierGarde garde;
    // A message known, as this very file, from the last collection.
    std::string identite;
};

// Runs on several threads, where nothing may throw: a file whose first line
// cannot be read is taken as one message, and told unreadable if it is. A
// folder listed but not opened since (no handle left) is read by paths. A
// single message stays open, to be read without being opened again.
PremierRegard RegardeDebut(const esd::Dossier& dossier, const std::string& chemin, const std::string& nom) noexcept
{
    try {
        if (!dossier.ouvert())
            return {CommenceCommeMbox(esd::JoinsChemin(chemin, nom)), {}, {}};
        esd::Fichier fichier;
        const auto debut = dossier.lisDebut(nom, TailleDebut, fichier);
        if (EstDebutDeMbox(debut))
            return {true, {}, {}};
        return {false, esd::FichierGarde(std::move(fichier)), {}};
    } catch (...) {
        return {};
    }
}

// Nothing when a block cannot be read: the store is then told unreadable.
// A store that changes size while it is split (its mail program compacting
// it, or writing a new message) may end inside a message: the last message
// found then ends at the moment of the change, not where it really ends, and
// is left out here to be told unreadable.
struct MboxDecoupee {
    std::vector<parsing::PlageMessage> plages;
    bool finDouteuse = false;
};

std::optional<MboxDecoupee> DecoupeMbox(const std::string& chemin)
{
    esd::Fichier fichier = esd::Fichier::ouvreLecture(chemin);
    if (!fichier.ouvert())
        return std::nullopt;
    const auto tailleAvant = fichier.taille();
    parsing::DecoupeurMbox decoupeur;
    std::string bloc(TailleBloc, '\0');
    std::uint64_t lus = 0;
    for (;;) {
        const long recus = fichier.lis(bloc.data(), bloc.size());
        if (recus < 0)
            return std::nullopt;
        if (recus == 0)
            break;
        decoupeur.ajoute(std::string_view(bloc.data(), static_cast<std::size_t>(recus)));
        lus += static_cast<std::uint64_t>(recus);
    }
    MboxDecoupee mbox{decoupeur.termine()};
    mbox.finDouteuse = tailleAvant != lus || fichier.taille() != lus;
    return mbox;
}

std::optional<RaisonNonLue> RaisonDe(esd::GenreEntree genre)
{
    switch (genre) {
    case esd::GenreEntree::Fichier:
        return std::nullopt;
    case esd::GenreEntree::Dossier:
        return RaisonNonLue::SousDossier;
    case esd::GenreEntree::BoucleDeLiens:
        return RaisonNonLue::BoucleDeLiens;
    case esd::GenreEntree::LienSansCible:
        return RaisonNonLue::LienSansCible;
    case esd::GenreEntree::Fifo:
        return RaisonNonLue::Fifo;
    case esd::GenreEntree::Socket:
        return RaisonNonLue::Socket;
    case esd::GenreEntree::Peripherique:
        return RaisonNonLue::Peripherique;
    case esd::GenreEntree::Inaccessible:
        return RaisonNonLue::Inaccessible;
    }
    return RaisonNonLue::Inaccessible;
}

}  // namespace

bool EstIndex(const std::string& nom)
{
    return nom.size() > 4 && esd::EgalSansCasse(std::string_view(nom).substr(nom.size() - 4), ".msf");
}

bool EstMaildir(const std::string& dossier)
{
    return esd::DossierExiste(esd::JoinsChemin(dossier, "cur")) && esd::DossierExiste(esd::JoinsChemin(dossier, "new"));
}

bool EstDossierDeCourrier(const std::string& chemin)
{
    return esd::DossierExiste(chemin) || CommenceCommeMbox(chemin);
}

std::size_t NombreDeMessagesMbox(const std::string& fichier)
{
    const auto mbox = DecoupeMbox(fichier);
    return mbox ? mbox->plages.size() : 0;
}

DossierCourrier::DossierCourrier(const std::string& dossier, const std::string& locale, Connu connu)
    : locale_(locale), lieu_(esd::CheminAbsolu(dossier)), connu_(std::move(connu))
{
    // A Thunderbird folder is one mbox file: picked alone, it is a mail
    // folder of that one file.
    if (esd::EstFichierOrdinaire(dossier)) {
        ajouteFichier(dossier.substr(dossier.rfind(esd::SeparateurChemin) + 1), dossier, CommenceCommeMbox(dossier));
        if (messages_.empty())
            etat_ = {EtatSource::Genre::SansMessage, messages::DossierCourrierSansFichier(dossier)};
        return;
    }
    if (!esd::DossierExiste(dossier)) {
        etat_ = {EtatSource::Genre::Inaccessible, messages::DossierCourrierAbsent(dossier)};
        return;
    }
    if (!esd::DossierLisible(dossier)) {
        etat_ = {EtatSource::Genre::Inaccessible, messages::DossierCourrierIllisible(dossier)};
        return;
    }
    const bool maildir = EstMaildir(dossier);
    if (maildir)
        for (const std::string sousDossier : {"cur", "new"})
            ajouteDossier(esd::JoinsChemin(dossier, sousDossier), sousDossier + esd::SeparateurChemin, false);
    ajouteDossier(dossier, {}, maildir);
    if (messages_.empty())
        etat_ = {EtatSource::Genre::SansMessage, messages::DossierCourrierSansFichier(dossier)};
}

void DossierCourrier::ajouteDossier(const std::string& dossier, const std::string& prefixe, bool estMaildir)
{
    std::vector<std::string> fichiers;
    std::vector<std::string> autres;
    std::vector<EntreeNonLue> nonLues;
    for (auto& entree : esd::EntreesDuDossier(dossier)) {
        const auto raison = RaisonDe(entree.genre);
        if (!raison) {
            if (!EstIndex(entree.nom))
                fichiers.push_back(std::move(entree.nom));
        } else if (!(estMaildir && (entree.nom == "cur" || entree.nom == "new"))) {
            nonLues.push_back({prefixe + entree.nom, *raison});
        }
    }
    TrieNoms(fichiers, locale_);
    // The first lines are looked at on every core, each file opened by its
    // name alone and, when it holds one message, not again to be read.
    int erreur = 0;
    const esd::Dossier ouvert = esd::Dossier::ouvre(dossier, erreur);
    const auto regarde = [&](std::size_t i) {
        if (connu_ && ouvert.ouvert())
            if (const auto identite = ouvert.identite(fichiers[i]))
                if (std::string texte = identite->texte(); connu_(prefixe + fichiers[i], texte))
                    return PremierRegard{false, {}, std::move(texte)};
        return RegardeDebut(ouvert, dossier, fichiers[i]);
    };
    esd::TraiteEnOrdre<PremierRegard>(fichiers.size(), regarde, [&](std::size_t i, PremierRegard regard) {
        ajouteFichier(prefixe + fichiers[i], esd::JoinsChemin(dossier, fichiers[i]), regard.estMbox,
            std::move(regard.garde), std::move(regard.identite));
        return true;
    });
    std::unordered_map<std::string, RaisonNonLue> raisons;
    std::vector<std::string> noms;
    for (auto& entree : nonLues) {
        raisons.emplace(entree.nom, entree.raison);
        noms.push_back(std::move(entree.nom));
    }
    TrieNoms(noms, locale_);
    for (const auto& nom : noms)
        nonLues_.push_back({nom, raisons.at(nom)});
}

void DossierCourrier::ajouteFichier(
    const std::string& nom, const std::string& chemin, bool estMbox, esd::FichierGarde garde, std::string identite)
{
    const std::size_t fichier = chemins_.size();
    chemins_.push_back(chemin);
    gardes_.push_back(std::move(garde));
    identites_.push_back(std::move(identite));
    if (!estMbox) {
        messages_.push_back({nom, nom, 0});
        emplacements_.push_back({Emplacement::Genre::Fichier, fichier, {}});
        return;
    }
    const auto mbox = DecoupeMbox(chemin);
    if (!mbox) {
        messages_.push_back({nom, nom, 0});
        emplacements_.push_back({Emplacement::Genre::Illisible, fichier, {}});
        return;
    }
    std::size_t rang = 0;
    for (const auto& plage : mbox->plages) {
        ++rang;
        messages_.push_back({nom + "#" + std::to_string(rang), nom, rang});
        emplacements_.push_back({Emplacement::Genre::DansMbox, fichier, plage});
    }
    if (mbox->finDouteuse && rang > 0)
        emplacements_.back().genre = Emplacement::Genre::Illisible;
}

std::optional<std::string> DossierCourrier::identite(std::size_t i) const
{
    const Emplacement& emplacement = emplacements_[i];
    if (emplacement.genre != Emplacement::Genre::Fichier)
        return std::nullopt;
    if (!identites_[emplacement.fichier].empty())
        return identites_[emplacement.fichier];
    // The file lis will read: the one kept open, else the one of its name.
    auto identite = gardes_[emplacement.fichier].identite();
    if (!identite)
        identite = esd::IdentiteDuFichier(chemins_[emplacement.fichier]);
    if (!identite)
        return std::nullopt;
    return identite->texte();
}

std::optional<std::uint64_t> DossierCourrier::taille(std::size_t i) const
{
    const Emplacement& emplacement = emplacements_[i];
    switch (emplacement.genre) {
    case Emplacement::Genre::Fichier:
        return esd::TailleFichier(chemins_[emplacement.fichier]);
    case Emplacement::Genre::DansMbox:
        return emplacement.plage.suivant - emplacement.plage.separateur;
    case Emplacement::Genre::Illisible:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> DossierCourrier::lis(std::size_t i) const
{
    const Emplacement& emplacement = emplacements_[i];
    const std::string& chemin = chemins_[emplacement.fichier];
    switch (emplacement.genre) {
    case Emplacement::Genre::Fichier:
        if (esd::Fichier garde = gardes_[emplacement.fichier].prends(); garde.ouvert())
            return garde.lisEntier();
        return esd::LisFichier(chemin);
    case Emplacement::Genre::Illisible:
        return std::nullopt;
    case Emplacement::Genre::DansMbox:
        break;
    }
    // The message is read from its "From " line to the next one, whose first
    // bytes are read too: a store cut short, compacted or rewritten since it
    // was split no longer has its separators there, and gives nothing rather
    // than a part of a message or a piece of another one.
    const parsing::PlageMessage& plage = emplacement.plage;
    const std::uint64_t bloc = plage.suivant - plage.separateur;
    const std::string_view separateur = "From ";
    const auto octets = esd::LisPlage(chemin, plage.separateur, bloc + separateur.size());
    if (!octets || octets->size() < bloc || !parsing::EstMbox(*octets))
        return std::nullopt;
    const std::string_view suite = std::string_view(*octets).substr(bloc);
    if (!suite.empty() && suite != separateur)
        return std::nullopt;
    return parsing::DesechappeFrom(std::string_view(*octets).substr(plage.debut - plage.separateur, plage.longueur));
}

}  // namespace workflow
