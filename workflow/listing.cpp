// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/listing.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "esd/casse.h"
#include "esd/fichier.h"
#include "workflow/rangs_primaires.h"

namespace workflow {

// The pieces between the stars are placed leftmost, one after the other:
// with "*" as the only wildcard, the first place a piece fits is always as
// good as any later one, so no backtracking is ever needed.
bool CorrespondAuMasque(const std::string& nom, const std::string& masque)
{
    std::string_view reste(nom);
    std::string_view motif(masque);
    const std::size_t premiere = motif.find('*');
    if (premiere == std::string_view::npos)
        return esd::EgalSansCasse(reste, motif);

    const std::string_view debut = motif.substr(0, premiere);
    const std::string_view fin = motif.substr(motif.rfind('*') + 1);
    if (reste.size() < debut.size() + fin.size() || !esd::EgalSansCasse(reste.substr(0, debut.size()), debut)
        || !esd::EgalSansCasse(reste.substr(reste.size() - fin.size()), fin))
        return false;
    reste = reste.substr(debut.size(), reste.size() - debut.size() - fin.size());

    motif = motif.substr(premiere + 1, motif.size() - premiere - 1 - fin.size());
    while (!motif.empty()) {
        const std::size_t etoile = std::min(motif.find('*'), motif.size());
        const std::string_view piece = motif.substr(0, etoile);
        const std::size_t place = esd::TrouveSansCasse(reste, piece);
        if (place == std::string_view::npos)
            return false;
        reste.remove_prefix(place + piece.size());
        motif.remove_prefix(std::min(etoile + 1, motif.size()));
    }
    return true;
}

namespace {

// ICU reads the C and POSIX locales as en_US_POSIX, whose collation puts
// every capital before every small letter: the neutral root collation is what
// a user without a language setting expects from a case-blind order.
icu::Locale LieuDuTri(const std::string& locale)
{
    const icu::Locale lieu = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    return std::string_view(lieu.getVariant()) == "POSIX" ? icu::Locale::getRoot() : lieu;
}

std::unique_ptr<icu::Collator> Collateur(const std::string& locale)
{
    UErrorCode statut = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collateur(icu::Collator::createInstance(LieuDuTri(locale), statut));
    if (U_FAILURE(statut) || !collateur)
        return nullptr;
    // Secondary strength: accents still order the names, letter case does not.
    collateur->setStrength(icu::Collator::SECONDARY);
    return collateur;
}

// In the collator's order; names equal to it in the order of their bytes, so
// that the order never depends on the order in which the folder gave them.
// Names that are not UTF-8 get replacement characters here, for ordering
// only; the name itself keeps its bytes.
bool Avant(const icu::Collator& collateur, const std::string& a, const std::string& b)
{
    UErrorCode statut = U_ZERO_ERROR;
    const UCollationResult ordre = collateur.compareUTF8(a, b, statut);
    return U_SUCCESS(statut) && ordre != UCOL_EQUAL ? ordre == UCOL_LESS : a < b;
}

}  // namespace

// Most names of a folder are told apart by their letters alone, which a
// table learnt from the collator ranks for a fraction of a call to it: the
// names are sorted by those ranks first (the collator deciding between equal
// ranks), then each is checked against the next with the collator, which is
// all an order needs to be the collator's own. Should any two be out of its
// order (a contraction or an expansion the table cannot know), they are all
// sorted again by the collator alone.
std::vector<std::size_t> OrdreDesNoms(const std::vector<const std::string*>& noms, const std::string& locale)
{
    std::vector<std::size_t> ordre(noms.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    const auto collateur = Collateur(locale);
    if (!collateur) {
        std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) { return *noms[a] < *noms[b]; });
        return ordre;
    }
    const auto avant = [&](std::size_t a, std::size_t b) { return Avant(*collateur, *noms[a], *noms[b]); };
    const RangsPrimaires rangs(*collateur);
    std::vector<std::string> cles(noms.size());
    for (std::size_t i = 0; i < noms.size(); ++i)
        cles[i] = rangs.cle(*noms[i]);
    std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        const int difference = cles[a].compare(cles[b]);
        return difference != 0 ? difference < 0 : avant(a, b);
    });
    if (!std::is_sorted(ordre.begin(), ordre.end(), avant))
        std::sort(ordre.begin(), ordre.end(), avant);
    return ordre;
}

void TrieNoms(std::vector<std::string>& noms, const std::string& locale)
{
    std::vector<const std::string*> lus(noms.size());
    for (std::size_t i = 0; i < noms.size(); ++i)
        lus[i] = &noms[i];
    std::vector<std::string> tries;
    tries.reserve(noms.size());
    for (const std::size_t i : OrdreDesNoms(lus, locale))
        tries.push_back(std::move(noms[i]));
    noms = std::move(tries);
}

void ListeDossierParLots(const std::string& dossier, const std::string& masque,
    const std::function<void(std::vector<std::string>&&)>& chaqueLot)
{
    // An empty folder text names no folder: never the current one.
    if (dossier.empty())
        return;
    esd::FichiersDuDossierParLots(dossier, [&](std::vector<std::string>&& noms) {
        std::erase_if(noms, [&](const std::string& nom) { return !CorrespondAuMasque(nom, masque); });
        if (!noms.empty())
            chaqueLot(std::move(noms));
    });
}

std::vector<std::string> ListeDossier(const std::string& dossier, const std::string& masque, const std::string& locale)
{
    std::vector<std::string> noms;
    ListeDossierParLots(dossier, masque, [&](std::vector<std::string>&& lot) {
        noms.insert(noms.end(), std::make_move_iterator(lot.begin()), std::make_move_iterator(lot.end()));
    });
    TrieNoms(noms, locale);
    return noms;
}

}  // namespace workflow
