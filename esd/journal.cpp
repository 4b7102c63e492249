// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "esd/chemins.h"
#include "esd/synchronisation.h"

namespace esd {

Journal::~Journal()
{
    if (handle_ >= 0)
        ::close(handle_);
}

Journal::Ouverture Journal::ouvre(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme || handle_ >= 0)
        return Ouverture::Impossible;
    const bool existait = ::access(systeme->c_str(), F_OK) == 0;
    const int handle = ::open(systeme->c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (handle < 0)
        return Ouverture::Impossible;
    struct stat etat {};
    if (::fstat(handle, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(handle);
        return Ouverture::Impossible;
    }
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return errno == EWOULDBLOCK ? Ouverture::DejaPris : Ouverture::Impossible;
    }
    std::string contenu;
    char bloc[1 << 16];
    off_t position = 0;
    while (true) {
        const ssize_t lus = ::pread(handle, bloc, sizeof bloc, position);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0) {
            ::close(handle);
            return Ouverture::Impossible;
        }
        if (lus == 0)
            break;
        contenu.append(bloc, static_cast<std::size_t>(lus));
        position += lus;
    }
    // A line cut by a crash is dropped from the file too.
    const std::size_t finComplete = contenu.rfind('\n');
    contenu.resize(finComplete == std::string::npos ? 0 : finComplete + 1);
    handle_ = handle;
    contenu_ = std::move(contenu);
    if (static_cast<std::size_t>(position) != contenu_.size()
        && ::ftruncate(handle, static_cast<off_t>(contenu_.size())) != 0)
        return Ouverture::Impossible;
    if (!existait)
        SynchroniseDisque(DossierDuChemin(chemin));
    return Ouverture::Ouvert;
}

bool Journal::ajoute(std::string_view ligne)
{
    if (handle_ < 0)
        return false;
    std::string octets(ligne);
    octets += '\n';
    std::string_view reste = octets;
    while (!reste.empty()) {
        const ssize_t ecrits = ::write(handle_, reste.data(), reste.size());
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            return false;
        reste.remove_prefix(static_cast<std::size_t>(ecrits));
    }
    return ::fdatasync(handle_) == 0;
}

}  // namespace esd
