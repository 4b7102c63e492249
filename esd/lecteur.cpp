// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/lecteur.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace esd {

namespace {

constexpr char Fin26 = 26;

bool EstIgnore(char octet)
{
    return octet == LF || octet == Fin26;
}

// Appends the bytes of [debut, fin) less their LF and 26 bytes.
void AjouteFiltre(std::string& ligne, const char* debut, const char* fin)
{
    // The LF of a CR LF pair opens the next line's bytes: past it, most lines
    // hold nothing to drop and go in whole.
    if (debut < fin && *debut == LF)
        ++debut;
    const std::string_view octets(debut, static_cast<std::size_t>(std::max(fin - debut, std::ptrdiff_t{0})));
    if (octets.find(LF) == std::string_view::npos && octets.find(Fin26) == std::string_view::npos) {
        ligne.append(octets);
        return;
    }
    while (debut < fin) {
        const char* p = debut;
        while (p < fin && !EstIgnore(*p))
            ++p;
        ligne.append(debut, p);
        debut = p < fin ? p + 1 : fin;
    }
}

// The line [debut, fin) less its LF and 26 bytes, moved towards its start.
std::string_view FiltreEnPlace(char* debut, char* fin)
{
    // As in AjouteFiltre: past the LF of a CR LF pair, most lines hold nothing to drop.
    if (debut < fin && *debut == LF)
        ++debut;
    const std::string_view ligne(debut, static_cast<std::size_t>(std::max(fin - debut, std::ptrdiff_t{0})));
    const std::size_t premier = std::min(ligne.find(LF), ligne.find(Fin26));
    if (premier == std::string_view::npos)
        return ligne;
    char* ecrit = debut + premier;
    for (const char* lu = ecrit; lu < fin; ++lu)
        if (!EstIgnore(*lu))
            *ecrit++ = *lu;
    return {debut, static_cast<std::size_t>(ecrit - debut)};
}

}  // namespace

void DecoupeLignes(std::span<char> octets, std::vector<std::string_view>& lignes)
{
    lignes.clear();
    char* debut = octets.data();
    char* const fin = debut + octets.size();
    for (;;) {
        void* const cr = debut < fin ? std::memchr(debut, CR, static_cast<std::size_t>(fin - debut)) : nullptr;
        char* const finLigne = cr ? static_cast<char*>(cr) : fin;
        lignes.push_back(FiltreEnPlace(debut, finLigne));
        if (!cr)
            return;
        debut = finLigne + 1;
    }
}

LecteurLignes::~LecteurLignes() = default;

void LecteurLignes::commence()
{
    fichier_.ferme();
    position_ = 0;
    erreur_ = false;
    pt_ = 0;
    niv_ = -1;
}

bool LecteurLignes::ouvre(const std::string& chemin)
{
    commence();
    fichier_ = Fichier::ouvreLecture(chemin);
    if (!fichier_.ouvert())
        return false;
    if (litPremierBloc())
        return true;
    fichier_.ferme();
    return false;
}

long LecteurLignes::lisSource()
{
    const long lus = fichier_.ouvert() ? fichier_.lisA(buff_, TailleMax, position_) : -1;
    if (lus > 0)
        position_ += static_cast<std::uint64_t>(lus);
    return lus;
}

bool LecteurLignes::litPremierBloc()
{
    const long lus = lisSource();
    if (lus < 0)
        return false;
    niv_ = static_cast<int>(lus);
    prochainCR_ = nullptr;
    return true;
}

void LecteurLignes::litBloc()
{
    const long lus = lisSource();
    niv_ = static_cast<int>(lus);
    prochainCR_ = nullptr;
    if (lus < 0)
        erreur_ = true;
}

const char* LecteurLignes::prochain(char octet, const char* debut, const char* fin, const char*& memoire)
{
    if (!memoire || memoire < debut) {
        const void* trouve = std::memchr(debut, octet, static_cast<std::size_t>(fin - debut));
        memoire = trouve ? static_cast<const char*>(trouve) : fin;
    }
    return memoire;
}

bool LecteurLignes::lis(std::string& s)
{
    s.clear();
    if (pt_ > niv_ + 1)
        return false;  // exhausted: stays so without moving further
    for (;;) {
        ++pt_;
        if (pt_ > niv_ && niv_ == TailleMax) {
            litBloc();
            pt_ = 1;
        }
        if (pt_ > niv_)
            break;
        const char* debut = buff_ + pt_ - 1;
        const char* fin = buff_ + niv_;
        const char* p = prochain(CR, debut, fin, prochainCR_);
        AjouteFiltre(s, debut, p);
        if (p < fin) {
            pt_ = static_cast<int>(p - buff_) + 1;
            break;
        }
        pt_ = niv_;
    }
    return pt_ <= niv_ + 1;
}

bool LecteurLignes::ferme()
{
    fichier_.ferme();
    return !erreur_;
}

}  // namespace esd
