// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/lecteur.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace esd {

namespace {

constexpr char Fin26 = 26;

// Appends the bytes of [debut, fin) less their 26 bytes.
void AjouteFiltre(std::string& ligne, const char* debut, const char* fin)
{
    const std::string_view octets(debut, static_cast<std::size_t>(std::max(fin - debut, std::ptrdiff_t{0})));
    for (std::size_t depuis = 0; depuis < octets.size();) {
        const std::size_t fin26 = std::min(octets.find(Fin26, depuis), octets.size());
        ligne.append(octets.substr(depuis, fin26 - depuis));
        depuis = fin26 + 1;
    }
}

// The line [debut, fin) less its 26 bytes, moved towards its start.
std::string_view FiltreEnPlace(char* debut, char* fin)
{
    const std::string_view ligne(debut, static_cast<std::size_t>(std::max(fin - debut, std::ptrdiff_t{0})));
    const std::size_t premier = ligne.find(Fin26);
    if (premier == std::string_view::npos)
        return ligne;
    char* ecrit = debut + premier;
    for (const char* lu = ecrit; lu < fin; ++lu)
        if (*lu != Fin26)
            *ecrit++ = *lu;
    return {debut, static_cast<std::size_t>(ecrit - debut)};
}

}  // namespace

const char* ProchaineFin::dans(const char* debut, const char* fin)
{
    return std::min(prochain(CR, debut, fin, cr_), prochain(LF, debut, fin, lf_));
}

const char* ProchaineFin::prochain(char octet, const char* debut, const char* fin, const char*& memoire)
{
    if (!memoire || memoire < debut) {
        const void* trouve = std::memchr(debut, octet, static_cast<std::size_t>(fin - debut));
        memoire = trouve ? static_cast<const char*>(trouve) : fin;
    }
    return memoire;
}

void DecoupeLignes(std::span<char> octets, std::vector<std::string_view>& lignes)
{
    lignes.clear();
    char* debut = octets.data();
    char* const fin = debut + octets.size();
    ProchaineFin fins;
    for (;;) {
        char* const finLigne = debut + (fins.dans(debut, fin) - debut);
        lignes.push_back(FiltreEnPlace(debut, finLigne));
        if (finLigne == fin)
            return;
        debut = finLigne + 1;
        if (*finLigne == CR && debut < fin && *debut == LF)
            ++debut;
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
    apresCR_ = false;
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
    fins_ = {};
    return true;
}

void LecteurLignes::litBloc()
{
    const long lus = lisSource();
    niv_ = static_cast<int>(lus);
    fins_ = {};
    if (lus < 0)
        erreur_ = true;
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
        // The LF of a CR LF pair split between two calls ends nothing more.
        if (std::exchange(apresCR_, false) && buff_[pt_ - 1] == LF)
            continue;
        const char* debut = buff_ + pt_ - 1;
        const char* fin = buff_ + niv_;
        const char* p = fins_.dans(debut, fin);
        AjouteFiltre(s, debut, p);
        if (p < fin) {
            pt_ = static_cast<int>(p - buff_) + 1;
            apresCR_ = *p == CR;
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
