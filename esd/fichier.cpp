#include "esd/fichier.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "esd/chemins.h"

namespace esd {

namespace {

bool EcrisTout(int handle, std::string_view octets)
{
    while (!octets.empty()) {
        const ssize_t ecrits = ::write(handle, octets.data(), octets.size());
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            return false;
        octets.remove_prefix(static_cast<std::size_t>(ecrits));
    }
    return true;
}

// The rights a replaced file keeps, or those a new file would get.
mode_t DroitsDuFichier(const std::string& chemin)
{
    struct stat etat{};
    if (::stat(chemin.c_str(), &etat) == 0)
        return etat.st_mode & 07777;
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

} // namespace

Fichier::Fichier(Fichier&& autre) noexcept : handle_(std::exchange(autre.handle_, -1)) {}

Fichier& Fichier::operator=(Fichier&& autre) noexcept
{
    if (this != &autre) {
        ferme();
        handle_ = std::exchange(autre.handle_, -1);
    }
    return *this;
}

Fichier::~Fichier() { ferme(); }

namespace {

// Opens only a regular file: O_NONBLOCK and the check keep a FIFO or a device
// bearing the name from freezing the caller or taking its output.
int OuvreFichierOrdinaire(const std::string& chemin, int drapeaux)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme)
        return -1;
    const int handle = ::open(systeme->c_str(), drapeaux | O_CLOEXEC | O_NONBLOCK, 0666);
    if (handle < 0)
        return -1;
    struct stat etat{};
    if (::fstat(handle, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(handle);
        return -1;
    }
    // O_NONBLOCK changes nothing for a regular file: it may stay.
    return handle;
}

} // namespace

Fichier Fichier::ouvreLecture(const std::string& chemin)
{
    const int handle = OuvreFichierOrdinaire(chemin, O_RDONLY);
    return handle < 0 ? Fichier() : Fichier(handle);
}

Fichier Fichier::cree(const std::string& chemin)
{
    const int handle = OuvreFichierOrdinaire(chemin, O_RDWR | O_CREAT | O_EXCL);
    return handle < 0 ? Fichier() : Fichier(handle);
}

long Fichier::lis(char* tampon, std::size_t taille)
{
    for (;;) {
        const ssize_t lus = ::read(handle_, tampon, taille);
        if (lus >= 0 || errno != EINTR)
            return static_cast<long>(lus);
    }
}

long Fichier::lisA(char* tampon, std::size_t taille, std::uint64_t position)
{
    for (;;) {
        const ssize_t lus = ::pread(handle_, tampon, taille, static_cast<off_t>(position));
        if (lus >= 0 || errno != EINTR)
            return static_cast<long>(lus);
    }
}

bool Fichier::ecrisTout(std::string_view octets)
{
    return EcrisTout(handle_, octets);
}

void Fichier::ferme()
{
    if (handle_ >= 0)
        ::close(std::exchange(handle_, -1));
}

namespace {

bool Etat(const std::string& chemin, struct stat& etat)
{
    const auto systeme = CheminSysteme(chemin);
    return systeme && ::stat(systeme->c_str(), &etat) == 0;
}

} // namespace

bool DossierExiste(const std::string& chemin)
{
    struct stat etat{};
    return Etat(chemin, etat) && S_ISDIR(etat.st_mode);
}

bool FichierExiste(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    struct stat etat{};
    return systeme && ::lstat(systeme->c_str(), &etat) == 0 && !S_ISDIR(etat.st_mode);
}

bool CreeDossier(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    return systeme && ::mkdir(systeme->c_str(), 0777) == 0;
}

bool SupprimeFichier(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    return systeme && ::unlink(systeme->c_str()) == 0;
}

bool RenommeSansEcraser(const std::string& ancien, const std::string& nouveau)
{
    const auto source = CheminSysteme(ancien);
    const auto cible = CheminSysteme(nouveau);
    if (!source || !cible)
        return false;
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, cible->c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on an
    // existing name just as surely.
    if (::link(source->c_str(), cible->c_str()) != 0)
        return false;
    ::unlink(source->c_str());
    return true;
}

std::vector<std::string> FichiersDuDossier(const std::string& dossier)
{
    std::vector<std::string> noms;
    const auto systeme = CheminSysteme(dossier);
    if (!systeme)
        return noms;
    DIR* flux = ::opendir(systeme->c_str());
    if (!flux)
        return noms;
    const int handle = ::dirfd(flux);
    while (const dirent* entree = ::readdir(flux)) {
        const unsigned char type = entree->d_type;
        if (type == DT_REG) {
            noms.emplace_back(entree->d_name);
            continue;
        }
        if (type != DT_LNK && type != DT_UNKNOWN)
            continue;
        struct stat etat{};
        if (::fstatat(handle, entree->d_name, &etat, 0) == 0 && S_ISREG(etat.st_mode))
            noms.emplace_back(entree->d_name);
    }
    ::closedir(flux);
    return noms;
}

namespace {

// Only a regular file, or nothing yet, may be replaced.
bool RemplacementPermis(const std::string& chemin)
{
    struct stat etat{};
    if (::stat(chemin.c_str(), &etat) != 0)
        return errno == ENOENT;
    return S_ISREG(etat.st_mode);
}

} // namespace

FichierRemplacant::FichierRemplacant(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme || !RemplacementPermis(*systeme))
        return;
    cible_ = *systeme;
    // A short name of its own in the same folder: the file's name plus a
    // suffix could exceed what the file system allows for a name.
    const auto separateur = cible_.find_last_of(SeparateurChemin);
    temporaire_ = (separateur == std::string::npos ? std::string() : cible_.substr(0, separateur + 1))
        + ".talvorin-XXXXXX";
    handle_ = ::mkstemp(temporaire_.data());
    if (handle_ < 0) {
        temporaire_.clear();
        return;
    }
    ::fchmod(handle_, DroitsDuFichier(cible_));
}

FichierRemplacant::~FichierRemplacant() { abandonne(); }

void FichierRemplacant::ecris(std::string_view octets)
{
    if (complet_ && ouvert())
        complet_ = EcrisTout(handle_, octets);
}

ResultatEcriture FichierRemplacant::termine()
{
    if (!ouvert())
        return ResultatEcriture::CreationImpossible;
    bool complet = complet_ && ::fsync(handle_) == 0;
    complet = ::close(std::exchange(handle_, -1)) == 0 && complet;
    if (!complet) {
        abandonne();
        return ResultatEcriture::EcritureIncomplete;
    }
    if (::rename(temporaire_.c_str(), cible_.c_str()) != 0) {
        abandonne();
        return ResultatEcriture::CreationImpossible;
    }
    temporaire_.clear();
    return ResultatEcriture::Ecrit;
}

void FichierRemplacant::abandonne()
{
    if (handle_ >= 0)
        ::close(std::exchange(handle_, -1));
    if (!temporaire_.empty())
        ::unlink(std::exchange(temporaire_, std::string()).c_str());
}

ResultatEcriture RemplaceFichier(const std::string& chemin, std::string_view contenu)
{
    FichierRemplacant fichier(chemin);
    fichier.ecris(contenu);
    return fichier.termine();
}

std::optional<std::string> LisFichier(const std::string& chemin)
{
    Fichier fichier = Fichier::ouvreLecture(chemin);
    if (!fichier.ouvert())
        return std::nullopt;
    std::string contenu;
    char tampon[65536];
    for (;;) {
        const long lus = fichier.lis(tampon, sizeof tampon);
        if (lus < 0)
            return std::nullopt;
        if (lus == 0)
            return contenu;
        contenu.append(tampon, static_cast<std::size_t>(lus));
    }
}

} // namespace esd
