#pragma once
// The one place that knows the operating system: paths, code pages, the
// configuration folder and the few file-system calls the rest of the core needs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esd {

#ifdef _WIN32
inline constexpr char SeparateurChemin = '\\';
#else
inline constexpr char SeparateurChemin = '/';
#endif

// Appends the separator to a non-empty folder that lacks it, then the name.
std::string JoinsChemin(const std::string& dossier, const std::string& nom);

// The path as the file system must see it, or nothing when no file can bear it
// (a NUL byte would silently cut it short). Names are UTF-8 on this platform.
std::optional<std::string> CheminSysteme(const std::string& cheminUtf8);

// UTF-8 text in the 8-bit code page that French spreadsheets expect
// (Windows-1252): "?" for a character the code page lacks, the empty text
// when the UTF-8 cannot be decoded (cut sequence, stray continuation byte,
// any four-byte sequence).
std::string Utf8VersWindows1252(const std::string& texte);
// The same conversion appended to `sortie`, for callers that build one large
// text; false, with `sortie` as it was, when the UTF-8 cannot be decoded.
bool AjouteEnWindows1252(std::string& sortie, std::string_view texte);

// Asks the system to back a large buffer about to be filled with huge pages:
// filling tens of megabytes of fresh memory page by page costs as much as
// writing them to a file. Harmless where the system cannot.
void ConseilleGrandesPages(void* debut, std::size_t taille);

// Per-user data folder (created when missing) followed by the executable's
// name and a separator; the executable's own folder when no data folder can
// be had.
std::string DossierConfiguration(const std::string& cheminExecutable);

// An open file, closed when the object goes.
class Fichier {
public:
    Fichier() = default;
    Fichier(Fichier&& autre) noexcept;
    Fichier& operator=(Fichier&& autre) noexcept;
    Fichier(const Fichier&) = delete;
    Fichier& operator=(const Fichier&) = delete;
    ~Fichier();

    static Fichier ouvreLecture(const std::string& chemin);
    // exclusif: fails when any entry of that name exists; otherwise an existing
    // file is emptied.
    static Fichier cree(const std::string& chemin, bool exclusif);

    bool ouvert() const { return handle_ >= 0; }
    // Bytes read, 0 at the end of the file, -1 on a failed read.
    long lis(char* tampon, std::size_t taille);
    bool ecrisTout(std::string_view octets);
    void ferme();

private:
    explicit Fichier(int handle) : handle_(handle) {}
    int handle_ = -1;
};

bool DossierExiste(const std::string& chemin);
// Any entry that is not a folder.
bool FichierExiste(const std::string& chemin);
// One level only; the parent must exist.
bool CreeDossier(const std::string& chemin);
bool SupprimeFichier(const std::string& chemin);
// Gives a file a new name; never replaces an existing file.
bool RenommeSansEcraser(const std::string& ancien, const std::string& nouveau);

// Names of the regular files of a folder (symbolic links to regular files
// included), in no particular order. Empty when the folder cannot be read.
std::vector<std::string> FichiersDuDossier(const std::string& dossier);

enum class ResultatEcriture { Ecrit, CreationImpossible, EcritureIncomplete };

// Replaces the file's content all at once: a temporary file of the same folder
// receives the bytes and takes the file's name only when complete, so a failed
// write leaves the previous content whole and no temporary file behind.
ResultatEcriture RemplaceFichier(const std::string& chemin, const std::string& contenu);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> LisFichier(const std::string& chemin);

} // namespace esd
