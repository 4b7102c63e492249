// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first line of a file and what follows it in a given room, read
// through any reading call: the file opened by path or by a folder's handle.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace esd {

// `lis(tampon, taille)` reads like read(2), EINTR already retried. A network
// file system may give less than asked before the end: the first line is
// waited for, not the whole room.
template <typename Lecture> std::optional<std::string> LisDebutPar(std::size_t taille, Lecture lis)
{
    std::string debut(taille, '\0');
    std::size_t lus = 0;
    while (lus < taille && std::string_view(debut.data(), lus).find('\n') == std::string_view::npos) {
        const long n = lis(debut.data() + lus, taille - lus);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        lus += static_cast<std::size_t>(n);
    }
    debut.resize(lus);
    return debut;
}

}  // namespace esd
