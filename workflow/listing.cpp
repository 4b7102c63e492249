// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "esd/casse.h"
#include "esd/fichier.h"
#include "esd/parallele.h"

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

// The sort keys of some names, one after the other in one buffer.
struct Cles {
    std::vector<uint8_t> octets;
    std::vector<std::size_t> debuts;  // of each key in `octets`
};

Cles CalculeCles(
    const icu::Collator& collateur, const std::vector<std::string>& noms, std::size_t premier, std::size_t fin)
{
    Cles cles;
    cles.debuts.reserve(fin - premier);
    for (std::size_t i = premier; i < fin; ++i) {
        cles.debuts.push_back(cles.octets.size());
        // Names that are not UTF-8 get replacement characters here, for
        // ordering only; the name itself keeps its bytes.
        const icu::UnicodeString texte = icu::UnicodeString::fromUTF8(noms[i]);
        const std::size_t debut = cles.octets.size();
        // Room enough for nearly every key, so that it is made only once.
        const auto place = static_cast<int32_t>(4 * texte.length() + 32);
        cles.octets.resize(debut + static_cast<std::size_t>(place));
        int32_t taille = collateur.getSortKey(texte, cles.octets.data() + debut, place);
        if (taille > place) {
            cles.octets.resize(debut + static_cast<std::size_t>(taille));
            taille = collateur.getSortKey(texte, cles.octets.data() + debut, taille);
        }
        cles.octets.resize(debut + static_cast<std::size_t>(taille));
    }
    return cles;
}

// Below this many names a second thread costs more than it saves.
constexpr std::size_t NomsParFil = 2048;

// One sort key per name, all in one buffer: comparing keys is a plain byte
// comparison, far cheaper than a collator call per pair of names. The keys
// are made on every core, each thread with a copy of the collator.
class ClesDeTri {
public:
    ClesDeTri(const icu::Collator& collateur, const std::vector<std::string>& noms)
    {
        const std::size_t parts = std::clamp<std::size_t>(noms.size() / NomsParFil, 1, esd::CoeursDisponibles());
        debuts_.reserve(noms.size() + 1);
        esd::TraiteEnOrdre<Cles>(
            parts,
            [&](std::size_t part) {
                const std::unique_ptr<icu::Collator> copie(collateur.clone());
                return CalculeCles(
                    copie ? *copie : collateur, noms, noms.size() * part / parts, noms.size() * (part + 1) / parts);
            },
            [&](std::size_t, Cles&& cles) {
                const std::size_t decalage = octets_.size();
                octets_.insert(octets_.end(), cles.octets.begin(), cles.octets.end());
                for (const std::size_t debut : cles.debuts)
                    debuts_.push_back(decalage + debut);
                return true;
            });
        debuts_.push_back(octets_.size());
    }

    // Negative, zero or positive, like memcmp.
    int compare(std::size_t a, std::size_t b) const
    {
        const std::size_t tailleA = debuts_[a + 1] - debuts_[a];
        const std::size_t tailleB = debuts_[b + 1] - debuts_[b];
        const int ordre
            = std::memcmp(octets_.data() + debuts_[a], octets_.data() + debuts_[b], std::min(tailleA, tailleB));
        if (ordre != 0)
            return ordre;
        return tailleA < tailleB ? -1 : tailleA > tailleB ? 1 : 0;
    }

private:
    std::vector<uint8_t> octets_;
    std::vector<std::size_t> debuts_;
};

}  // namespace

void TrieNoms(std::vector<std::string>& noms, const std::string& locale)
{
    const auto collateur = Collateur(locale);
    if (!collateur) {
        std::sort(noms.begin(), noms.end());
        return;
    }
    const ClesDeTri cles(*collateur, noms);
    std::vector<std::size_t> ordre(noms.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    // Names equal to the collator fall back on their bytes, so that the order
    // never depends on the order in which the folder gave them.
    std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        const int parCle = cles.compare(a, b);
        return parCle != 0 ? parCle < 0 : noms[a] < noms[b];
    });
    std::vector<std::string> tries;
    tries.reserve(noms.size());
    for (const std::size_t i : ordre)
        tries.push_back(std::move(noms[i]));
    noms = std::move(tries);
}

std::vector<std::string> ListeDossier(const std::string& dossier, const std::string& masque, const std::string& locale)
{
    // An empty folder text names no folder: never the current one.
    if (dossier.empty())
        return {};
    std::vector<std::string> noms = esd::FichiersDuDossier(dossier);
    std::erase_if(noms, [&](const std::string& nom) { return !CorrespondAuMasque(nom, masque); });
    TrieNoms(noms, locale);
    return noms;
}

}  // namespace workflow
