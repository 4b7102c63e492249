// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/dossier.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "esd/chemins.h"
#include "esd/fichier.h"

namespace esd {

namespace {

// Works on the entries of an open folder through calls relative to its handle, and hands failures
// back as system error numbers. A new file goes through two steps: ecritTemporaire() writes it
// whole under a random name, then nomme() gives it the final name without replacing anything.
// Neither step flushes to disk; synchroniseDisque() and synchronise() do so separately, letting a
// caller group many files. oteRestes() clears temporary files that never reached the second step.
constexpr std::size_t LettresAleatoires = 6;
// A folder inside another, never through a symbolic link.
constexpr int DrapeauxDossier = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A temporary file younger than this may belong to a program that has not
// locked it yet.
constexpr time_t AgeDesRestes = 60;

// Each thread has its own generator, so none shares its state. Uniqueness is not promised here:
// ecritTemporaire() draws again when the name is taken.
std::string NomTemporaire()
{
    static constexpr std::string_view Lettres = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 hasard{std::random_device{}()};
    std::string nom(PrefixeTemporaire);
    for (std::size_t i = 0; i < LettresAleatoires; ++i)
        nom += Lettres[hasard() % Lettres.size()];
    return nom;
}

bool EcritToutDans(int handle, std::string_view octets)
{
    while (!octets.empty()) {
        const ssize_t ecrits = ::write(handle, octets.data(), octets.size());
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0) {
            // A write of zero bytes sets no error number, yet the caller reads errno to report the
            // failure; a full disk is given as the cause.
            if (ecrits == 0)
                errno = ENOSPC;
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(ecrits));
    }
    return true;
}

// A leftover file, or folder: no program holds a lock on it, and it is old
// enough. Its handle, locked, or -1.
int OuvreUnReste(int dossier, const char* nom)
{
    struct stat etat {};
    if (::fstatat(dossier, nom, &etat, AT_SYMLINK_NOFOLLOW) != 0 || !(S_ISREG(etat.st_mode) || S_ISDIR(etat.st_mode))
        || etat.st_mtime > ::time(nullptr) - AgeDesRestes)
        return -1;
    const int handle = ::openat(dossier, nom, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat ouvert {};
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::fstat(handle, &ouvert) == 0 && ouvert.st_ino == etat.st_ino
        && ouvert.st_dev == etat.st_dev)
        return handle;
    ::close(handle);
    return -1;
}

// Removes the files of a temporary folder, then the folder: it holds
// nothing else.
void OteDossier(int parent, int dossier, const char* nom)
{
    const int copie = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* flux = copie < 0 ? nullptr : ::fdopendir(copie);
    if (!flux) {
        if (copie >= 0)
            ::close(copie);
        return;
    }
    std::vector<std::string> noms;
    while (const dirent* entree = ::readdir(flux))
        if (std::string_view(entree->d_name) != "." && std::string_view(entree->d_name) != "..")
            noms.emplace_back(entree->d_name);
    ::closedir(flux);
    for (const std::string& fichier : noms)
        ::unlinkat(dossier, fichier.c_str(), 0);
    ::unlinkat(parent, nom, AT_REMOVEDIR);
}

// The file systems of local disks and of memory: a read of a regular file
// there gives less than asked only at the file's end. Network and FUSE file
// systems may give less before it.
bool SurUnDisqueLocal(int handle)
{
    struct statfs systeme {};
    if (::fstatfs(handle, &systeme) != 0)
        return false;
    switch (static_cast<unsigned long>(systeme.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// The entry `nom` of the folder, only when it is neither a symbolic link nor
// a mount point, so that the file is on the folder's own file system; -1
// otherwise (or on a system without openat2).
int OuvreSurPlace(int dossier, const char* nom, int drapeaux)
{
    // A kernel before 5.6 lacks the call, and a sandbox whose filter predates
    // it refuses it: asked again for every file, it would cost each one a
    // call more than the read it spares.
    static std::atomic<bool> refuse{false};
    if (refuse.load(std::memory_order_relaxed))
        return -1;
    open_how comment{};
    comment.flags = static_cast<decltype(comment.flags)>(static_cast<unsigned int>(drapeaux));
    comment.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS;
    const int handle = static_cast<int>(::syscall(SYS_openat2, dossier, nom, &comment, sizeof comment));
    if (handle < 0 && (errno == ENOSYS || errno == EPERM))
        refuse.store(true, std::memory_order_relaxed);
    return handle;
}

}  // namespace

// Checks the prefix and the length only, 10 + 6 = 16 characters; the last six may be anything.
bool EstTemporaire(std::string_view nom)
{
    return nom.size() == PrefixeTemporaire.size() + LettresAleatoires && nom.starts_with(PrefixeTemporaire);
}

Dossier::Dossier(Dossier&& autre) noexcept
    : handle_(std::exchange(autre.handle_, -1)), surDisqueLocal_(autre.surDisqueLocal_),
      sansAnonymes_(autre.sansAnonymes_.load())
{
}

Dossier& Dossier::operator=(Dossier&& autre) noexcept
{
    if (this != &autre) {
        if (handle_ >= 0)
            ::close(handle_);
        handle_ = std::exchange(autre.handle_, -1);
        surDisqueLocal_ = autre.surDisqueLocal_;
        sansAnonymes_ = autre.sansAnonymes_.load();
    }
    return *this;
}

Dossier::~Dossier()
{
    if (handle_ >= 0)
        ::close(handle_);
}

Dossier Dossier::ouvre(const std::string& chemin, int& erreur)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme) {
        erreur = ENOENT;
        return {};
    }
    const int handle = ::open(systeme->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    erreur = handle < 0 ? errno : 0;
    Dossier dossier(handle);
    dossier.surDisqueLocal_ = handle >= 0 && SurUnDisqueLocal(handle);
    return dossier;
}

Dossier Dossier::sousDossier(const std::string& nom, bool& cree, int& erreur) const
{
    cree = false;
    const char* const relatif = nom.empty() ? "." : nom.c_str();
    if (nom.find('\0') != std::string::npos || nom.find('/') != std::string::npos || nom == "..") {
        erreur = EINVAL;
        return {};
    }
    int handle = ::openat(handle_, relatif, DrapeauxDossier);
    if (handle < 0 && errno == ENOENT) {
        cree = ::mkdirat(handle_, relatif, 0777) == 0;
        if (cree || errno == EEXIST)
            handle = ::openat(handle_, relatif, DrapeauxDossier);
    }
    erreur = handle < 0 ? errno : 0;
    // A link is refused as a link, not as a file bearing the name.
    struct stat etat {};
    if (erreur == ENOTDIR && ::fstatat(handle_, relatif, &etat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(etat.st_mode))
        erreur = ELOOP;
    Dossier dossier(handle);
    dossier.surDisqueLocal_ = handle >= 0 && SurUnDisqueLocal(handle);
    return dossier;
}

std::optional<IdentiteFichier> Dossier::identite(const std::string& nom) const
{
    return IdentiteDansDossier(handle_, nom);
}

Dossier::Entree Dossier::entree(const std::string& nom) const
{
    struct stat etat {};
    // Any failed lookup counts as absent, whatever its cause. The answer may be outdated at once;
    // nomme() is what guards an existing entry.
    if (::fstatat(handle_, nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
        return Entree::Absente;
    return S_ISDIR(etat.st_mode) ? Entree::Dossier : Entree::Fichier;
}

namespace {

// Room for an answer text file of any usual size at the first read.
constexpr std::size_t PlaceInitiale = 64 * 1024;

// Once the file fills the room: it must be a regular file for reading to go
// on, so that nothing but a file can be read without end.
bool PeutContinuer(int handle)
{
    struct stat etat {};
    return ::fstat(handle, &etat) == 0 && S_ISREG(etat.st_mode);
}

}  // namespace

std::optional<std::size_t> Dossier::lisFichier(const std::string& nom, std::string& tampon) const
{
    if (nom.find('\0') != std::string::npos)
        return std::nullopt;
    // No look at the entry before it is opened: the folder listing that
    // named it said it was a regular file, one call less per file. Should a
    // FIFO or a device have taken its place since, O_NONBLOCK keeps the read
    // from waiting and O_NOCTTY keeps a terminal from becoming this process's;
    // pread refuses pipes, sockets and terminals, whose first short read
    // would otherwise pass for a local file's end below.
    constexpr int Drapeaux = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // A file of this folder's own local file system is whole once a read
    // gives less than asked: the read that would only meet its end is
    // spared. Anything else, a link included, is read until its end.
    int handle = surDisqueLocal_ ? OuvreSurPlace(handle_, nom.c_str(), Drapeaux) : -1;
    const bool finALaLectureCourte = handle >= 0;
    if (handle < 0)
        handle = ::openat(handle_, nom.c_str(), Drapeaux);
    if (handle < 0)
        return std::nullopt;
    if (tampon.size() < PlaceInitiale)
        tampon.resize(PlaceInitiale);
    std::size_t lus = 0;
    bool verifie = false;
    for (;;) {
        const ssize_t n = ::pread(handle, tampon.data() + lus, tampon.size() - lus, static_cast<off_t>(lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        // Only the end of the file says it is whole: a network or FUSE file
        // system may give less than asked before it.
        if (n == 0) {
            ::close(handle);
            return lus;
        }
        lus += static_cast<std::size_t>(n);
        if (lus < tampon.size() && finALaLectureCourte) {
            ::close(handle);
            return lus;
        }
        if (lus < tampon.size())
            continue;
        if (!verifie && !PeutContinuer(handle))
            break;
        verifie = true;
        tampon.resize(2 * tampon.size());
    }
    ::close(handle);
    return std::nullopt;
}

std::optional<std::string> Dossier::lisDebut(const std::string& nom, std::size_t taille, Fichier& fichier) const
{
    fichier.ferme();
    if (nom.find('\0') != std::string::npos)
        return std::nullopt;
    // As for lisFichier, the listing said it was a regular file.
    fichier = Fichier(::openat(handle_, nom.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fichier.ouvert())
        return std::nullopt;
    auto debut = LisDebut(fichier, taille);
    if (!debut)
        fichier.ferme();
    return debut;
}

namespace {

// See Dossier::concorde; `handle` is left open.
Dossier::Concordance Concorde(int handle, std::string_view texte, std::size_t debut)
{
    struct stat etat {};
    const bool fichier = ::fstat(handle, &etat) == 0 && S_ISREG(etat.st_mode);
    // The rest is read only when the file is as long as the text.
    const bool memeTaille = static_cast<std::uint64_t>(etat.st_size) == texte.size();
    const std::string_view tete = texte.substr(0, std::min(debut, texte.size()));
    std::string lu(memeTaille ? texte.size() : tete.size(), '\0');
    std::size_t fait = 0;
    while (fichier && fait < lu.size()) {
        const ssize_t n = ::pread(handle, lu.data() + fait, lu.size() - fait, static_cast<off_t>(fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        fait += static_cast<std::size_t>(n);
    }
    if (!fichier || fait < lu.size() || !std::string_view(lu).starts_with(tete))
        return Dossier::Concordance::Aucune;
    return memeTaille && lu == texte ? Dossier::Concordance::Entiere : Dossier::Concordance::Debut;
}

// Gives an anonymous file of the folder `dossier` its name: a link fails on
// an existing name as surely as a rename without replacement does.
int LieAnonyme(int fichier, int dossier, const std::string& nom)
{
    // Only a process allowed to look up any file may link one by its
    // handle alone; others link it by its path in /proc. Asked once.
    static std::atomic<bool> parSonChemin{false};
    if (!parSonChemin.load(std::memory_order_relaxed)) {
        if (::linkat(fichier, "", dossier, nom.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT)
            return errno;
        parSonChemin.store(true, std::memory_order_relaxed);
    }
    const std::string chemin = "/proc/self/fd/" + std::to_string(fichier);
    return ::linkat(AT_FDCWD, chemin.c_str(), dossier, nom.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace

Dossier::Concordance Dossier::concorde(const std::string& nom, std::string_view texte, std::size_t debut) const
{
    // Never blocked by a named pipe put under the name.
    const int handle = ::openat(handle_, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return Concordance::Aucune;
    const Concordance concordance = Concorde(handle, texte, debut);
    ::close(handle);
    return concordance;
}

Dossier::Concordance Dossier::concorde(const FichierEnAttente& fichier, std::string_view texte, std::size_t debut) const
{
    return fichier.handle_ >= 0 ? Concorde(fichier.handle_, texte, debut) : concorde(fichier.temporaire_, texte, debut);
}

int Dossier::ecritTemporaire(std::string_view contenu, std::string& temporaire) const
{
    int erreur = 0;
    do {
        temporaire = NomTemporaire();
        erreur = ecritNouveau(contenu, temporaire);
    } while (erreur == EEXIST);
    return erreur;
}

int Dossier::nomme(const std::string& temporaire, const std::string& nom) const
{
    if (::renameat2(handle_, temporaire.c_str(), handle_, nom.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Saved now, because the unlink below may overwrite errno.
    int erreur = errno;
    // File systems without the no-replace rename: a hard link fails on an
    // existing name just as surely.
    if (erreur == EINVAL || erreur == ENOSYS)
        erreur = ::linkat(handle_, temporaire.c_str(), handle_, nom.c_str(), 0) == 0 ? 0 : errno;
    ::unlinkat(handle_, temporaire.c_str(), 0);
    return erreur;
}

int Dossier::ecritEnAttente(std::string_view contenu, FichierEnAttente& fichier) const
{
    fichier = FichierEnAttente();
    if (surDisqueLocal_ && !sansAnonymes_.load(std::memory_order_relaxed) && FichierEnAttente::ReserveAnonyme()) {
        fichier.handle_ = ::openat(handle_, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
        if (fichier.handle_ >= 0) {
            if (EcritToutDans(fichier.handle_, contenu))
                return 0;
            const int erreur = errno;
            fichier.fermeAnonyme();
            return erreur;
        }
        // Kernels before 3.11 take the flag for O_DIRECTORY.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            sansAnonymes_.store(true, std::memory_order_relaxed);
        FichierEnAttente::RendsAnonyme();
    }
    return ecritTemporaire(contenu, fichier.temporaire_);
}

int Dossier::nomme(FichierEnAttente& fichier, const std::string& nom) const
{
    if (fichier.handle_ < 0)
        return nomme(std::exchange(fichier.temporaire_, std::string()), nom);
    const int erreur = LieAnonyme(fichier.handle_, handle_, nom);
    fichier.fermeAnonyme();
    return erreur;
}

void Dossier::abandonne(FichierEnAttente& fichier) const
{
    if (!fichier.temporaire_.empty())
        supprime(std::exchange(fichier.temporaire_, std::string()));
    fichier.fermeAnonyme();
}

void Dossier::supprime(const std::string& nom) const
{
    ::unlinkat(handle_, nom.c_str(), 0);
}

Dossier Dossier::dossierTemporaire(std::string& temporaire, int& erreur) const
{
    int cree = -1;
    do {
        temporaire = NomTemporaire();
        cree = ::mkdirat(handle_, temporaire.c_str(), 0777);
    } while (cree != 0 && errno == EEXIST);
    if (cree != 0) {
        erreur = errno;
        return {};
    }
    Dossier dossier(::openat(handle_, temporaire.c_str(), DrapeauxDossier));
    if (!dossier.ouvert() || ::flock(dossier.handle_, LOCK_EX | LOCK_NB) != 0) {
        erreur = errno;
        ::unlinkat(handle_, temporaire.c_str(), AT_REMOVEDIR);
        return {};
    }
    erreur = 0;
    dossier.surDisqueLocal_ = surDisqueLocal_;
    return dossier;
}

int Dossier::ecritSousSonNom(std::string_view contenu, const std::string& nom) const
{
    if (nom.find('\0') != std::string::npos)
        return EINVAL;
    return ecritNouveau(contenu, nom);
}

int Dossier::ecritNouveau(std::string_view contenu, const std::string& nom) const
{
    const int handle = ::openat(handle_, nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0)
        return errno;
    const bool complet = EcritToutDans(handle, contenu);
    int erreur = complet ? 0 : errno;
    if (::close(handle) != 0 && complet)
        erreur = errno;
    if (erreur != 0)
        supprime(nom);
    return erreur;
}

int Dossier::deplace(const std::string& nom, const Dossier& vers, const std::string& nouveau) const
{
    if (::renameat2(handle_, nom.c_str(), vers.handle_, nouveau.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int erreur = errno;
    // File systems without the no-replace rename: a hard link of a file
    // fails on an existing name just as surely; a folder has none.
    if ((erreur != EINVAL && erreur != ENOSYS) || entree(nom) != Entree::Fichier)
        return erreur == ENOSYS ? EINVAL : erreur;
    if (::linkat(handle_, nom.c_str(), vers.handle_, nouveau.c_str(), 0) != 0)
        return errno;
    supprime(nom);
    return 0;
}

void Dossier::oteDossierTemporaire(const Dossier& dossier, const std::string& temporaire) const
{
    OteDossier(handle_, dossier.handle_, temporaire.c_str());
}

int Dossier::synchronise() const
{
    return ::fsync(handle_) == 0 ? 0 : errno;
}

int Dossier::synchroniseDisque() const
{
    // Flushes the whole file system holding the folder, other programs' files included.
    return ::syncfs(handle_) == 0 ? 0 : errno;
}

namespace {

// A stream of the folder's entries of its own, so that the handle's
// position is left alone; nothing when it cannot be read.
DIR* Flux(int handle)
{
    const int copie = ::openat(handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* flux = copie < 0 ? nullptr : ::fdopendir(copie);
    if (!flux && copie >= 0)
        ::close(copie);
    return flux;
}

}  // namespace

bool Dossier::parcours(const std::function<void(std::string_view)>& chaqueNom) const
{
    DIR* flux = Flux(handle_);
    if (!flux)
        return false;
    while (const dirent* entree = ::readdir(flux)) {
        const std::string_view nom = entree->d_name;
        if (nom != "." && nom != "..")
            chaqueNom(nom);
    }
    ::closedir(flux);
    return true;
}

void Dossier::oteRestes(bool dansLesSousDossiers) const
{
    DIR* flux = Flux(handle_);
    if (!flux)
        return;
    std::vector<std::pair<std::string, int>> restes;
    std::vector<std::string> sousDossiers;
    while (const dirent* entree = ::readdir(flux)) {
        const std::string_view nom = entree->d_name;
        if (const int reste = EstTemporaire(nom) ? OuvreUnReste(handle_, entree->d_name) : -1; reste >= 0)
            restes.emplace_back(nom, reste);
        else if (dansLesSousDossiers && (entree->d_type == DT_DIR || entree->d_type == DT_UNKNOWN) && nom != "."
            && nom != "..")
            sousDossiers.emplace_back(nom);
    }
    ::closedir(flux);
    // Each is removed while locked, so that no program takes it meanwhile.
    for (const auto& [reste, handle] : restes) {
        struct stat etat {};
        if (::fstat(handle, &etat) == 0 && S_ISDIR(etat.st_mode))
            OteDossier(handle_, handle, reste.c_str());
        else
            supprime(reste);
        ::close(handle);
    }
    for (const std::string& nom : sousDossiers)
        if (const Dossier sousDossier(::openat(handle_, nom.c_str(), DrapeauxDossier)); sousDossier.ouvert())
            sousDossier.oteRestes();
}

}  // namespace esd
