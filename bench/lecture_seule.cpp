// SPDX-License-Identifier: GPL-3.0-or-later
// The tally's yardstick: reads every regular file of a folder in one process,
// as the tally does, and does nothing with the bytes.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin_lecture DOSSIER\n");
        return 2;
    }
    const std::string dossier = argv[1];
    DIR* flux = ::opendir(dossier.c_str());
    if (!flux)
        return 1;
    std::vector<char> tampon(1 << 16);
    unsigned long long total = 0;
    while (const dirent* entree = ::readdir(flux)) {
        if (entree->d_type != DT_REG)
            continue;
        const int fichier = ::open((dossier + "/" + entree->d_name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fichier < 0)
            continue;
        for (ssize_t lus; (lus = ::read(fichier, tampon.data(), tampon.size())) > 0;)
            total += static_cast<unsigned long long>(lus);
        ::close(fichier);
    }
    ::closedir(flux);
    std::printf("%llu\n", total);
    return 0;
}
