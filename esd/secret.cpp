// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/secret.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "esd/base64.h"

namespace esd {

void EffaceSecret(std::string& secret)
{
    // Bytes past the end too: a shorter text, or one moved away, leaves its
    // bytes behind in the buffer.
    secret.resize(secret.capacity());
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

std::optional<std::string> PrendsVariableSecrete(const char* nom)
{
    char* valeur = std::getenv(nom);
    if (!valeur)
        return std::nullopt;
    std::string secret(valeur);
    ::explicit_bzero(valeur, secret.size());
    ::unsetenv(nom);
    return secret;
}

namespace {

constexpr std::size_t SecretMin = 8;

// Larger mappings are reservations (a sanitizer's shadow, an allocator's
// arena), not memory the program has written.
constexpr std::size_t MappingMax = std::size_t(1) << 30;

// A search and a wipe of our own, byte by byte: a sanitizer would take the
// reading of memory the program did not allocate itself for a fault.
__attribute__((no_sanitize("address", "thread"))) void EffaceDansLaPlage(
    char* debut, char* fin, const std::vector<std::string_view>& motifs)
{
    for (const std::string_view motif : motifs) {
        const std::size_t longueur = motif.size();
        for (char* p = debut; static_cast<std::size_t>(fin - p) >= longueur; ++p) {
            std::size_t i = 0;
            while (i < longueur && p[i] == motif[i])
                ++i;
            if (i < longueur)
                continue;
            for (volatile char* q = p; q != p + longueur; ++q)
                *q = 0;
            p += longueur - 1;
        }
    }
}

// Within pages in memory only: reading the others would fill them for nothing.
void EffaceDans(char* debut, char* fin, const std::vector<std::string_view>& motifs)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (fin <= debut)
        return;
    const std::size_t pages = (static_cast<std::size_t>(fin - debut) + page - 1) / page;
    std::vector<unsigned char> presentes(pages);
    if (::mincore(debut, static_cast<std::size_t>(fin - debut), presentes.data()) != 0)
        return;
    for (std::size_t i = 0; i < pages;) {
        if (!(presentes[i] & 1)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < pages && (presentes[j] & 1))
            ++j;
        EffaceDansLaPlage(debut + i * page, std::min(fin, debut + j * page), motifs);
        i = j;
    }
}

}  // namespace

std::vector<std::string> FormesDuMotDePasse(const std::string& utilisateur, const std::string& motDePasse)
{
    std::string plain = '\0' + utilisateur + '\0' + motDePasse;
    std::vector<std::string> formes{motDePasse, Base64(plain), Base64(motDePasse)};
    EffaceSecret(plain);
    return formes;
}

void EffaceDeLaMemoire(std::vector<std::string>& secrets)
{
    // The texts looked for are copied where the search does not look.
    std::size_t taille = 0;
    for (const std::string& secret : secrets)
        taille += secret.size();
    void* zone = taille == 0 ? MAP_FAILED
                             : ::mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zone == MAP_FAILED) {
        for (std::string& secret : secrets)
            EffaceSecret(secret);
        return;
    }
    std::vector<std::string_view> motifs;
    char* suite = static_cast<char*>(zone);
    for (std::string& secret : secrets) {
        std::memcpy(suite, secret.data(), secret.size());
        if (secret.size() >= SecretMin)
            motifs.emplace_back(suite, secret.size());
        suite += secret.size();
        EffaceSecret(secret);
    }
    const int carte = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    std::string lignes;
    char bloc[4096];
    ssize_t lus = 0;
    while (carte >= 0 && (lus = ::read(carte, bloc, sizeof bloc)) > 0)
        lignes.append(bloc, static_cast<std::size_t>(lus));
    if (carte >= 0)
        ::close(carte);
    std::size_t debutLigne = 0;
    while (debutLigne < lignes.size()) {
        const std::size_t finLigne = std::min(lignes.find('\n', debutLigne), lignes.size());
        const std::string ligne = lignes.substr(debutLigne, finLigne - debutLigne);
        debutLigne = finLigne + 1;
        unsigned long debut = 0;
        unsigned long fin = 0;
        char droits[5] = {};
        int chemin = 0;
        if (std::sscanf(ligne.c_str(), "%lx-%lx %4s %*s %*s %*s %n", &debut, &fin, droits, &chemin) < 3)
            continue;
        const std::string_view nom = std::string_view(ligne).substr(static_cast<std::size_t>(chemin));
        // Readable and writable memory of this process; never a device's.
        if (droits[0] != 'r' || droits[1] != 'w' || nom.starts_with("/dev/") || nom.starts_with("[v"))
            continue;
        // The system may have joined the zone of the texts to the mapping
        // beside it: that part is left out.
        if (fin - debut > MappingMax)
            continue;
        auto* const memoire = reinterpret_cast<char*>(debut);
        auto* const limite = reinterpret_cast<char*>(fin);
        auto* const texte = static_cast<char*>(zone);
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        if (texte >= memoire && texte < limite) {
            EffaceDans(memoire, texte, motifs);
            EffaceDans(texte + (taille + page - 1) / page * page, limite, motifs);
        } else {
            EffaceDans(memoire, limite, motifs);
        }
    }
    ::explicit_bzero(zone, taille);
    ::munmap(zone, taille);
}

void* AlloueEfface(std::size_t taille)
{
    return std::malloc(taille);
}

void LibereEfface(void* bloc)
{
    if (!bloc)
        return;
    ::explicit_bzero(bloc, ::malloc_usable_size(bloc));
    std::free(bloc);
}

void* RealloueEfface(void* bloc, std::size_t taille)
{
    if (!bloc)
        return std::malloc(taille);
    const std::size_t avant = ::malloc_usable_size(bloc);
    if (taille <= avant)
        return bloc;
    void* nouveau = std::malloc(taille);
    if (!nouveau)
        return nullptr;
    std::memcpy(nouveau, bloc, avant);
    LibereEfface(bloc);
    return nouveau;
}

char* DupliqueEfface(const char* texte)
{
    const std::size_t taille = std::strlen(texte) + 1;
    auto* copie = static_cast<char*>(std::malloc(taille));
    if (copie)
        std::memcpy(copie, texte, taille);
    return copie;
}

void* AlloueZeroEfface(std::size_t nombre, std::size_t taille)
{
    return std::calloc(nombre, taille);
}

}  // namespace esd
