// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/fichier.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "esd/chemins.h"
#include "esd/debut_fichier.h"
#include "esd/dossier.h"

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

// The rights of a new file.
// The process's mask is read once: reading it means setting it, which
// another thread creating a file at that moment would see.
mode_t DroitsParDefaut()
{
    static const mode_t droits = [] {
        const mode_t masque = ::umask(0);
        ::umask(masque);
        return 0666 & ~masque;
    }();
    return droits;
}

// Checked on the mode bits as well: the administrator may write anywhere, yet
// a file the user made read-only must stay as it is.
bool SansDroitDEcriture(const std::string& systeme, const struct stat& etat)
{
    return (etat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(systeme.c_str(), W_OK) != 0;
}

// A symbolic link stays a link to the file it names: that file is the one
// replaced. A path that does not resolve is used as it is.
std::string CibleDesLiens(const std::string& systeme)
{
    char* cible = ::realpath(systeme.c_str(), nullptr);
    if (!cible)
        return systeme;
    std::string resultat(cible);
    std::free(cible);
    return resultat;
}

// A name of its own in the folder of `systeme`, created empty; short, since
// the file's name plus a suffix could exceed what the file system allows.
// What an earlier run stopped midway left in the folder of `systeme`.
void OteLesRestes(const std::string& systeme)
{
    int erreur = 0;
    const Dossier dossier = Dossier::ouvre(DossierDuChemin(systeme), erreur);
    if (dossier.ouvert())
        dossier.oteRestes();
}

int CreeTemporaire(const std::string& systeme, std::string& nomTemporaire)
{
    const auto separateur = systeme.find_last_of(SeparateurChemin);
    nomTemporaire = (separateur == std::string::npos ? std::string() : systeme.substr(0, separateur + 1))
        + std::string(PrefixeTemporaire) + "XXXXXX";
    const int handle = ::mkstemp(nomTemporaire.data());
    // Held while it lives: the next run removes it only once its writer is gone.
    if (handle >= 0)
        ::flock(handle, LOCK_EX);
    return handle;
}

}  // namespace

Fichier::Fichier(Fichier&& autre) noexcept : handle_(std::exchange(autre.handle_, -1))
{
}

Fichier& Fichier::operator=(Fichier&& autre) noexcept
{
    if (this != &autre) {
        ferme();
        handle_ = std::exchange(autre.handle_, -1);
    }
    return *this;
}

Fichier::~Fichier()
{
    ferme();
}

namespace {

// Opens only a regular file: O_NONBLOCK and the check keep a FIFO or a device
// bearing the name from freezing the caller or taking its output.
int OuvreFichierOrdinaire(const std::string& chemin, int drapeaux, struct stat& etat)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme)
        return -1;
    const int handle = ::open(systeme->c_str(), drapeaux | O_CLOEXEC | O_NONBLOCK, 0666);
    if (handle < 0)
        return -1;
    if (::fstat(handle, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(handle);
        return -1;
    }
    // O_NONBLOCK changes nothing for a regular file: it may stay.
    return handle;
}

}  // namespace

Fichier Fichier::ouvreLecture(const std::string& chemin)
{
    std::uint64_t taille = 0;
    return ouvreLecture(chemin, taille);
}

Fichier Fichier::ouvreLecture(const std::string& chemin, std::uint64_t& taille)
{
    struct stat etat {};
    const int handle = OuvreFichierOrdinaire(chemin, O_RDONLY, etat);
    taille = static_cast<std::uint64_t>(etat.st_size);
    return handle < 0 ? Fichier() : Fichier(handle);
}

Fichier Fichier::cree(const std::string& chemin)
{
    struct stat etat {};
    const int handle = OuvreFichierOrdinaire(chemin, O_RDWR | O_CREAT | O_EXCL, etat);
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

std::optional<std::uint64_t> Fichier::taille() const
{
    struct stat etat {};
    if (::fstat(handle_, &etat) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(etat.st_size);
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

}  // namespace

bool DossierExiste(const std::string& chemin)
{
    struct stat etat {};
    return Etat(chemin, etat) && S_ISDIR(etat.st_mode);
}

bool FichierExiste(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    struct stat etat {};
    return systeme && ::lstat(systeme->c_str(), &etat) == 0 && !S_ISDIR(etat.st_mode);
}

bool CreeDossier(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    return systeme && ::mkdir(systeme->c_str(), 0777) == 0;
}

bool CreeDossierManquant(const std::string& chemin)
{
    return CreeDossier(chemin) || DossierExiste(chemin);
}

namespace {

bool RenommeSansRemplacer(const std::string& source, const std::string& cible)
{
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on an
    // existing name just as surely.
    if (::link(source.c_str(), cible.c_str()) != 0)
        return false;
    ::unlink(source.c_str());
    return true;
}

// On a file system that ignores letter case, a name differing only in case
// finds the file itself.
bool MemeEntree(const std::string& source, const std::string& cible)
{
    struct stat etatSource {};
    struct stat etatCible {};
    return ::lstat(source.c_str(), &etatSource) == 0 && ::lstat(cible.c_str(), &etatCible) == 0
        && etatSource.st_dev == etatCible.st_dev && etatSource.st_ino == etatCible.st_ino;
}

// Through a name of its own, so that the new name is free when given. A
// second name of the same file (a hard link) is still there then: the file
// gets its first name back.
bool RenommeParUnDetour(const std::string& source, const std::string& cible)
{
    std::string detour;
    const int handle = CreeTemporaire(source, detour);
    if (handle < 0)
        return false;
    ::close(handle);
    if (::rename(source.c_str(), detour.c_str()) != 0) {
        ::unlink(detour.c_str());
        return false;
    }
    if (RenommeSansRemplacer(detour, cible))
        return true;
    RenommeSansRemplacer(detour, source);
    return false;
}

}  // namespace

bool RenommeSansEcraser(const std::string& ancien, const std::string& nouveau)
{
    const auto source = CheminSysteme(ancien);
    const auto cible = CheminSysteme(nouveau);
    if (!source || !cible)
        return false;
    if (*source != *cible && MemeEntree(*source, *cible))
        return RenommeParUnDetour(*source, *cible);
    return RenommeSansRemplacer(*source, *cible);
}

bool EstEnLectureSeule(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    struct stat etat {};
    return systeme && ::stat(systeme->c_str(), &etat) == 0 && SansDroitDEcriture(*systeme, etat);
}

namespace {

GenreEntree GenreDuMode(mode_t mode)
{
    if (S_ISREG(mode))
        return GenreEntree::Fichier;
    if (S_ISDIR(mode))
        return GenreEntree::Dossier;
    if (S_ISFIFO(mode))
        return GenreEntree::Fifo;
    if (S_ISSOCK(mode))
        return GenreEntree::Socket;
    return GenreEntree::Peripherique;
}

GenreEntree GenreDuType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return GenreEntree::Fichier;
    case DT_DIR:
        return GenreEntree::Dossier;
    case DT_FIFO:
        return GenreEntree::Fifo;
    case DT_SOCK:
        return GenreEntree::Socket;
    default:
        return GenreEntree::Peripherique;
    }
}

// A link is followed to what it names; the folder's own type is trusted
// for every other entry, which spares a call per file.
GenreEntree GenreDe(int dossier, const dirent& entree)
{
    if (entree.d_type != DT_LNK && entree.d_type != DT_UNKNOWN)
        return GenreDuType(entree.d_type);
    struct stat etat {};
    if (::fstatat(dossier, entree.d_name, &etat, 0) == 0)
        return GenreDuMode(etat.st_mode);
    if (errno == ELOOP)
        return GenreEntree::BoucleDeLiens;
    if (errno == ENOENT)
        return GenreEntree::LienSansCible;
    return GenreEntree::Inaccessible;
}

}  // namespace

namespace {

// About what one read of the folder gives.
constexpr std::size_t EntreesParLot = 512;

}  // namespace

void EntreesDuDossierParLots(
    const std::string& dossier, const std::function<void(std::vector<EntreeDossier>&&)>& chaqueLot)
{
    const auto systeme = CheminSysteme(dossier);
    if (!systeme)
        return;
    DIR* flux = ::opendir(systeme->c_str());
    if (!flux)
        return;
    const int handle = ::dirfd(flux);
    std::vector<EntreeDossier> lot;
    while (const dirent* entree = ::readdir(flux)) {
        const std::string_view nom(entree->d_name);
        // A file this program is writing, or one left by a run that was
        // stopped: never a message nor an answer.
        if (nom != "." && nom != ".." && !EstTemporaire(nom))
            lot.push_back({std::string(nom), GenreDe(handle, *entree)});
        if (lot.size() == EntreesParLot)
            chaqueLot(std::exchange(lot, {}));
    }
    ::closedir(flux);
    if (!lot.empty())
        chaqueLot(std::move(lot));
}

std::vector<EntreeDossier> EntreesDuDossier(const std::string& dossier)
{
    std::vector<EntreeDossier> entrees;
    EntreesDuDossierParLots(dossier, [&](std::vector<EntreeDossier>&& lot) {
        entrees.insert(entrees.end(), std::make_move_iterator(lot.begin()), std::make_move_iterator(lot.end()));
    });
    return entrees;
}

void FichiersDuDossierParLots(
    const std::string& dossier, const std::function<void(std::vector<std::string>&&)>& chaqueLot)
{
    EntreesDuDossierParLots(dossier, [&](std::vector<EntreeDossier>&& entrees) {
        std::vector<std::string> noms;
        for (EntreeDossier& entree : entrees)
            if (entree.genre == GenreEntree::Fichier)
                noms.push_back(std::move(entree.nom));
        if (!noms.empty())
            chaqueLot(std::move(noms));
    });
}

std::vector<std::string> FichiersDuDossier(const std::string& dossier)
{
    std::vector<std::string> noms;
    FichiersDuDossierParLots(dossier, [&](std::vector<std::string>&& lot) {
        noms.insert(noms.end(), std::make_move_iterator(lot.begin()), std::make_move_iterator(lot.end()));
    });
    return noms;
}

std::vector<std::string> SousDossiersDuDossier(const std::string& dossier)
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
        const std::string_view nom = entree->d_name;
        if (nom == "." || nom == "..")
            continue;
        struct stat etat {};
        if (entree->d_type == DT_DIR
            || (entree->d_type == DT_UNKNOWN && ::fstatat(handle, entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISDIR(etat.st_mode)))
            noms.emplace_back(nom);
    }
    ::closedir(flux);
    return noms;
}

bool EstFichierOrdinaire(const std::string& chemin)
{
    struct stat etat {};
    return Etat(chemin, etat) && S_ISREG(etat.st_mode);
}

namespace {

// Only a regular file that may be written, or nothing yet, may be replaced.
bool RemplacementPermis(const std::string& cible, const struct stat& etat, bool existe)
{
    if (!existe)
        return errno == ENOENT;
    return S_ISREG(etat.st_mode) && !SansDroitDEcriture(cible, etat);
}

}  // namespace

FichierRemplacant::FichierRemplacant(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme) {
        erreur_ = ENOENT;
        return;
    }
    // A symbolic link keeps naming the file: the file it names is replaced.
    const std::string cible = CibleDesLiens(*systeme);
    struct stat etat {};
    const bool existe = ::stat(cible.c_str(), &etat) == 0;
    if (!RemplacementPermis(cible, etat, existe)) {
        erreur_ = !existe ? errno : S_ISDIR(etat.st_mode) ? EISDIR : EACCES;
        return;
    }
    cible_ = cible;
    OteLesRestes(cible_);
    handle_ = CreeTemporaire(cible_, temporaire_);
    if (handle_ < 0) {
        erreur_ = errno;
        temporaire_.clear();
        return;
    }
    ::fchmod(handle_, existe ? etat.st_mode & 07777 : DroitsParDefaut());
    // Only the administrator may give a file to its former owner; anyone
    // else replaces only files that are theirs.
    if (existe)
        (void)::fchown(handle_, etat.st_uid, etat.st_gid);
}

FichierRemplacant::~FichierRemplacant()
{
    abandonne();
}

void FichierRemplacant::ecris(std::string_view octets)
{
    if (complet_ && ouvert() && !EcrisTout(handle_, octets)) {
        complet_ = false;
        erreur_ = errno;
    }
}

ResultatEcriture FichierRemplacant::termine()
{
    if (!ouvert())
        return ResultatEcriture::CreationImpossible;
    if (complet_ && ::fsync(handle_) != 0) {
        complet_ = false;
        erreur_ = errno;
    }
    if (::close(std::exchange(handle_, -1)) != 0 && complet_) {
        complet_ = false;
        erreur_ = errno;
    }
    if (!complet_) {
        abandonne();
        return ResultatEcriture::EcritureIncomplete;
    }
    if (::rename(temporaire_.c_str(), cible_.c_str()) != 0) {
        erreur_ = errno;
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

namespace {

// A file with no name yet in the folder of `chemin`: it vanishes if the
// program is stopped before it is named, so nothing is ever left half made.
// -1 where the file system cannot hold one.
int CreeAnonyme(const std::string& chemin)
{
    return ::open(DossierDuChemin(chemin).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the anonymous file its name, unless an entry has it already.
bool NommeAnonyme(int handle, const std::string& chemin)
{
    const std::string lien = "/proc/self/fd/" + std::to_string(handle);
    return ::linkat(AT_FDCWD, lien.c_str(), AT_FDCWD, chemin.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

ResultatEcriture CreeFichierComplet(const std::string& chemin, std::string_view contenu)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme)
        return ResultatEcriture::CreationImpossible;
    if (const int anonyme = CreeAnonyme(*systeme); anonyme >= 0) {
        const bool complet = EcrisTout(anonyme, contenu);
        const bool nomme = complet && NommeAnonyme(anonyme, *systeme);
        ::close(anonyme);
        if (!complet)
            return ResultatEcriture::EcritureIncomplete;
        return nomme ? ResultatEcriture::Ecrit : ResultatEcriture::CreationImpossible;
    }
    std::string nomTemporaire;
    const int handle = CreeTemporaire(*systeme, nomTemporaire);
    if (handle < 0)
        return ResultatEcriture::CreationImpossible;
    ::fchmod(handle, DroitsParDefaut());
    bool complet = EcrisTout(handle, contenu);
    complet = ::close(handle) == 0 && complet;
    if (!complet) {
        ::unlink(nomTemporaire.c_str());
        return ResultatEcriture::EcritureIncomplete;
    }
    const bool place = RenommeSansEcraser(nomTemporaire, *systeme);
    if (!place)
        ::unlink(nomTemporaire.c_str());
    return place ? ResultatEcriture::Ecrit : ResultatEcriture::CreationImpossible;
}

namespace {

// One read of the size the file has, and one byte more to see it end there:
// a file that grows meanwhile is read on to its new end.
std::optional<std::string> LisDepuisLeDebut(Fichier& fichier, std::uint64_t taille)
{
    std::string contenu(static_cast<std::size_t>(taille) + 1, '\0');
    std::size_t lus = 0;
    for (;;) {
        if (lus == contenu.size())
            contenu.resize(contenu.size() + std::max<std::size_t>(contenu.size(), 65536));
        const long recus = fichier.lisA(contenu.data() + lus, contenu.size() - lus, lus);
        if (recus < 0)
            return std::nullopt;
        lus += static_cast<std::size_t>(recus);
        if (recus == 0 || (lus == taille && lus < contenu.size()))
            break;
    }
    contenu.resize(lus);
    return contenu;
}

}  // namespace

std::optional<std::string> Fichier::lisEntier()
{
    struct stat etat {};
    if (handle_ < 0 || ::fstat(handle_, &etat) != 0 || !S_ISREG(etat.st_mode))
        return std::nullopt;
    return LisDepuisLeDebut(*this, static_cast<std::uint64_t>(etat.st_size));
}

std::optional<std::string> LisFichier(const std::string& chemin)
{
    std::uint64_t taille = 0;
    Fichier fichier = Fichier::ouvreLecture(chemin, taille);
    if (!fichier.ouvert())
        return std::nullopt;
    return LisDepuisLeDebut(fichier, taille);
}

std::optional<std::string> LisPlage(const std::string& chemin, std::uint64_t debut, std::uint64_t longueur)
{
    Fichier fichier = Fichier::ouvreLecture(chemin);
    if (!fichier.ouvert())
        return std::nullopt;
    std::string contenu;
    char tampon[65536];
    while (longueur > 0) {
        const auto demande = static_cast<std::size_t>(std::min<std::uint64_t>(longueur, sizeof tampon));
        const long lus = fichier.lisA(tampon, demande, debut);
        if (lus < 0)
            return std::nullopt;
        if (lus == 0)
            break;
        contenu.append(tampon, static_cast<std::size_t>(lus));
        debut += static_cast<std::uint64_t>(lus);
        longueur -= static_cast<std::uint64_t>(lus);
    }
    return contenu;
}

std::optional<std::string> LisDebut(const std::string& chemin, std::size_t taille)
{
    Fichier fichier = Fichier::ouvreLecture(chemin);
    if (!fichier.ouvert())
        return std::nullopt;
    return LisDebut(fichier, taille);
}

std::optional<std::string> LisDebut(Fichier& fichier, std::size_t taille)
{
    return LisDebutPar(taille, [&](char* tampon, std::size_t place) { return fichier.lis(tampon, place); });
}

std::optional<std::uint64_t> TailleFichier(const std::string& chemin)
{
    struct stat etat {};
    if (!Etat(chemin, etat))
        return std::nullopt;
    return static_cast<std::uint64_t>(etat.st_size);
}

bool DossierLisible(const std::string& chemin)
{
    const auto systeme = CheminSysteme(chemin);
    DIR* flux = systeme ? ::opendir(systeme->c_str()) : nullptr;
    if (!flux)
        return false;
    ::closedir(flux);
    return true;
}

}  // namespace esd
