#include "esd/plateforme.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>
#include <filesystem>
#include <utility>

namespace esd {

std::string JoinsChemin(const std::string& dossier, const std::string& nom)
{
    if (dossier.empty())
        return nom;
    if (dossier.back() == SeparateurChemin)
        return dossier + nom;
    std::string chemin;
    chemin.reserve(dossier.size() + 1 + nom.size());
    chemin.append(dossier).push_back(SeparateurChemin);
    chemin.append(nom);
    return chemin;
}

std::optional<std::string> CheminSysteme(const std::string& cheminUtf8)
{
    if (cheminUtf8.empty() || cheminUtf8.find('\0') != std::string::npos)
        return std::nullopt;
    return cheminUtf8;
}

namespace {

// Windows-1252 bytes 128 to 159 that are not the same as in Latin-1.
struct Correspondance { char32_t point; unsigned char octet; };
constexpr Correspondance Cp1252Special[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
    {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
    {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
    {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
    {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
    {0x017E, 0x9E}, {0x0178, 0x9F},
};

// The five bytes the code page leaves undefined stand for the C1 controls of
// the same value, as the system's own conversion has them.
bool EstC1Conserve(char32_t point)
{
    return point == 0x81 || point == 0x8D || point == 0x8F || point == 0x90 || point == 0x9D;
}

char VersCp1252(char32_t point)
{
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF) || EstC1Conserve(point))
        return static_cast<char>(point);
    for (const auto& c : Cp1252Special)
        if (c.point == point)
            return static_cast<char>(c.octet);
    return '?';
}

bool EstSuite(unsigned char octet) { return (octet & 0xC0) == 0x80; }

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

// The first byte from `p` that is not ASCII, or `fin`; eight bytes at a time.
const unsigned char* FinDeLAscii(const unsigned char* p, const unsigned char* fin)
{
    for (std::uint64_t huit; fin - p >= 8; p += 8) {
        std::memcpy(&huit, p, sizeof huit);
        if (huit & 0x8080808080808080u)
            break;
    }
    while (p < fin && *p < 0x80)
        ++p;
    return p;
}

// The character of the two- or three-byte sequence at `p`; its length, or 0
// when the sequence is cut short, malformed, longer, overlong or a surrogate.
// Overlong forms must fail: "\xC0\xBB" would otherwise come out as a ";"
// that the CSV separator swap never saw, or a "<" inside an XML value.
int DecodeSequence(const unsigned char* p, const unsigned char* fin, char32_t& point)
{
    int longueur;
    if ((*p & 0xE0) == 0xC0) {
        point = *p & 0x1F;
        longueur = 2;
    } else if ((*p & 0xF0) == 0xE0) {
        point = *p & 0x0F;
        longueur = 3;
    } else {
        return 0;
    }
    if (fin - p < longueur)
        return 0;
    for (int i = 1; i < longueur; ++i) {
        if (!EstSuite(p[i]))
            return 0;
        point = (point << 6) | (p[i] & 0x3F);
    }
    const char32_t minimum = longueur == 2 ? 0x80 : 0x800;
    if (point < minimum || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return longueur;
}

} // namespace

bool AjouteEnWindows1252(std::string& sortie, std::string_view texte)
{
    const std::size_t tailleAvant = sortie.size();
    const auto* p = reinterpret_cast<const unsigned char*>(texte.data());
    const auto* fin = p + texte.size();
    while (p < fin) {
        // Runs of ASCII, most of any text here, go across in one piece.
        const auto* ascii = FinDeLAscii(p, fin);
        sortie.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(ascii - p));
        if (ascii == fin)
            break;
        char32_t point = 0;
        const int longueur = DecodeSequence(ascii, fin, point);
        if (longueur == 0) {
            sortie.resize(tailleAvant);
            return false;
        }
        sortie.push_back(VersCp1252(point));
        p = ascii + longueur;
    }
    return true;
}

std::string Utf8VersWindows1252(const std::string& texte)
{
    std::string resultat;
    resultat.reserve(texte.size());
    if (!AjouteEnWindows1252(resultat, texte))
        return {};
    return resultat;
}

void ConseilleGrandesPages(void* debut, std::size_t taille)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto adresse = reinterpret_cast<std::uintptr_t>(debut);
    const std::uintptr_t premier = (adresse + page - 1) / page * page;
    const std::uintptr_t fin = (adresse + taille) / page * page;
    if (fin > premier)
        ::madvise(reinterpret_cast<void*>(premier), fin - premier, MADV_HUGEPAGE);
}

std::string DossierConfiguration(const std::string& cheminExecutable)
{
    const auto separateur = cheminExecutable.find_last_of(SeparateurChemin);
    const std::string dossierExe = separateur == std::string::npos
        ? std::string() : cheminExecutable.substr(0, separateur + 1);
    std::string nom = separateur == std::string::npos
        ? cheminExecutable : cheminExecutable.substr(separateur + 1);
    if (const auto point = nom.find_last_of('.'); point != std::string::npos && point > 0)
        nom.erase(point);

    std::string donnees;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == SeparateurChemin) {
        donnees = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        donnees = JoinsChemin(JoinsChemin(home, ".local"), "share");
    }
    // The system provides the user's data folder, creating it when a new
    // account lacks it; without one, the executable's folder serves.
    std::error_code erreur;
    if (donnees.empty() || donnees.find('\0') != std::string::npos
        || (!DossierExiste(donnees) && !std::filesystem::create_directories(donnees, erreur)))
        return dossierExe;
    return JoinsChemin(donnees, nom) + SeparateurChemin;
}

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

Fichier Fichier::cree(const std::string& chemin, bool exclusif)
{
    const int handle = OuvreFichierOrdinaire(chemin, O_RDWR | O_CREAT | (exclusif ? O_EXCL : 0));
    if (handle < 0)
        return {};
    Fichier fichier(handle);
    if (!exclusif && ::ftruncate(handle, 0) != 0)
        return {};
    return fichier;
}

long Fichier::lis(char* tampon, std::size_t taille)
{
    for (;;) {
        const ssize_t lus = ::read(handle_, tampon, taille);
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

ResultatEcriture RemplaceFichier(const std::string& chemin, const std::string& contenu)
{
    const auto systeme = CheminSysteme(chemin);
    if (!systeme)
        return ResultatEcriture::CreationImpossible;
    // A short name of its own in the same folder: the file's name plus a
    // suffix could exceed what the file system allows for a name.
    const auto separateur = systeme->find_last_of(SeparateurChemin);
    std::string nomTemporaire = (separateur == std::string::npos ? std::string() : systeme->substr(0, separateur + 1))
        + ".talvorin-XXXXXX";
    const int handle = ::mkstemp(nomTemporaire.data());
    if (handle < 0)
        return ResultatEcriture::CreationImpossible;
    ::fchmod(handle, DroitsDuFichier(*systeme));
    bool complet = EcrisTout(handle, contenu) && ::fsync(handle) == 0;
    complet = ::close(handle) == 0 && complet;
    if (!complet) {
        ::unlink(nomTemporaire.c_str());
        return ResultatEcriture::EcritureIncomplete;
    }
    if (::rename(nomTemporaire.c_str(), systeme->c_str()) != 0) {
        ::unlink(nomTemporaire.c_str());
        return ResultatEcriture::CreationImpossible;
    }
    return ResultatEcriture::Ecrit;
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
