// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/aleatoire.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>

namespace esd {

std::optional<std::string> OctetsAleatoires(std::size_t nombre)
{
    std::string octets(nombre, '\0');
    std::size_t lus = 0;
    while (lus < nombre) {
        const ssize_t recus = ::getrandom(octets.data() + lus, nombre - lus, 0);
        if (recus < 0 && errno == EINTR)
            continue;
        if (recus <= 0)
            return std::nullopt;
        lus += static_cast<std::size_t>(recus);
    }
    return octets;
}

std::string Sha256(const std::string& octets)
{
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int taille = 0;
    if (EVP_Digest(octets.data(), octets.size(), empreinte, &taille, EVP_sha256(), nullptr) != 1)
        return {};
    return std::string(reinterpret_cast<const char*>(empreinte), taille);
}

}  // namespace esd
