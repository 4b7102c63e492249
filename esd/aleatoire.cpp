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

std::string Base64Url(const std::string& octets)
{
    constexpr const char* Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string code;
    std::size_t i = 0;
    for (; i + 2 < octets.size(); i += 3) {
        const unsigned bloc = static_cast<unsigned char>(octets[i]) << 16
            | static_cast<unsigned char>(octets[i + 1]) << 8 | static_cast<unsigned char>(octets[i + 2]);
        for (int decalage = 18; decalage >= 0; decalage -= 6)
            code += Alphabet[(bloc >> decalage) & 63];
    }
    const std::size_t reste = octets.size() - i;
    if (reste > 0) {
        unsigned bloc = static_cast<unsigned char>(octets[i]) << 16;
        if (reste == 2)
            bloc |= static_cast<unsigned char>(octets[i + 1]) << 8;
        code += Alphabet[(bloc >> 18) & 63];
        code += Alphabet[(bloc >> 12) & 63];
        if (reste == 2)
            code += Alphabet[(bloc >> 6) & 63];
    }
    return code;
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
