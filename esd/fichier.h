// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders, through the system's own calls.
//
// Whole-file writes follow one rule. A file that may already hold something
// the user keeps (a correction, an export, the preferences) is replaced with
// RemplaceFichier, or FichierRemplacant when it is written while it is built:
// the new content takes the name only once complete. A file that must not
// exist yet is made with CreeFichierComplet, which never replaces anything.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esd {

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
    // The same, with the file's size when it was opened.
    static Fichier ouvreLecture(const std::string& chemin, std::uint64_t& taille);
    // A new file: fails when any entry of that name exists. An existing file
    // is only ever replaced whole, through FichierRemplacant.
    static Fichier cree(const std::string& chemin);

    bool ouvert() const { return handle_ >= 0; }
    // Bytes read, 0 at the end of the file, -1 on a failed read.
    long lis(char* tampon, std::size_t taille);
    // The same from a position of the file, which leaves the current one alone.
    long lisA(char* tampon, std::size_t taille, std::uint64_t position);
    // The file's size now; nothing when it cannot be known.
    std::optional<std::uint64_t> taille() const;
    // Its whole content from its start, as LisFichier reads it, wherever
    // earlier reads left off; nothing when it is no regular file (anything
    // may have taken a name between its listing and its opening) or cannot
    // be read.
    std::optional<std::string> lisEntier();
    bool ecrisTout(std::string_view octets);
    void ferme();

private:
    friend class Dossier;
    friend class FichierGarde;
    explicit Fichier(int handle) : handle_(handle) {}
    int handle_ = -1;
};

bool DossierExiste(const std::string& chemin);
// Any entry that is not a folder.
bool FichierExiste(const std::string& chemin);
// One level only; the parent must exist.
bool CreeDossier(const std::string& chemin);
// True when the folder exists afterwards, made now or already there: made
// first and looked for after, so that a run making it at the same moment is
// no failure.
bool CreeDossierManquant(const std::string& chemin);
// Gives a file a new name; never replaces an existing file. A new name that
// differs only in letter case works on a file system that ignores case too.
bool RenommeSansEcraser(const std::string& ancien, const std::string& nouveau);
// A file that may not be written: no write permission at all in its mode, as
// the user marks a file read-only, or none for this process.
bool EstEnLectureSeule(const std::string& chemin);

// Names of the regular files of a folder (symbolic links to regular files
// included), in no particular order, but for this program's temporary files.
// Empty when the folder cannot be read.
std::vector<std::string> FichiersDuDossier(const std::string& dossier);
// The same names, handed over a batch at a time while the folder is being
// read, so that work on the first ones can begin before the last are known.
void FichiersDuDossierParLots(
    const std::string& dossier, const std::function<void(std::vector<std::string>&&)>& chaqueLot);

// What an entry of a folder is, symbolic links followed.
enum class GenreEntree { Fichier, Dossier, BoucleDeLiens, LienSansCible, Fifo, Socket, Peripherique, Inaccessible };

struct EntreeDossier {
    std::string nom;
    GenreEntree genre;
};

// Every entry of a folder but "." and "..", in no particular order. Empty
// when the folder cannot be read.
std::vector<EntreeDossier> EntreesDuDossier(const std::string& dossier);
// The same entries, a batch at a time while the folder is being read.
void EntreesDuDossierParLots(
    const std::string& dossier, const std::function<void(std::vector<EntreeDossier>&&)>& chaqueLot);
// Names of the subfolders of a folder, in no particular order; a symbolic
// link is left out, as it may lead back up. Empty when the folder cannot be
// read.
std::vector<std::string> SousDossiersDuDossier(const std::string& dossier);
// A regular file, or a symbolic link to one: no FIFO, device or folder.
bool EstFichierOrdinaire(const std::string& chemin);

enum class ResultatEcriture { Ecrit, CreationImpossible, EcritureIncomplete };

// A file's new content, written piece by piece into a temporary file of the
// same folder that takes the file's name only in termine(): until then the
// previous content stays whole, and a replacement given up leaves no
// temporary file behind (one left by a run that was killed is removed by the
// next replacement in that folder). The file keeps its rights and owner; a symbolic link
// keeps naming it, and the file it names is the one replaced. A read-only
// file, a FIFO, a device or a folder bearing the name is refused.
class FichierRemplacant {
public:
    explicit FichierRemplacant(const std::string& chemin);
    FichierRemplacant(const FichierRemplacant&) = delete;
    FichierRemplacant& operator=(const FichierRemplacant&) = delete;
    ~FichierRemplacant();

    bool ouvert() const { return handle_ >= 0; }
    // After a failed write the others do nothing and termine() reports it.
    void ecris(std::string_view octets);
    // For a library that writes a file by its name: the temporary file's.
    const std::string& cheminTemporaire() const { return temporaire_; }
    ResultatEcriture termine();
    // The system's error number behind a failure, 0 when it gave none.
    int erreur() const { return erreur_; }
    // A write made by another hand into the temporary file failed; the
    // first cause given is kept.
    void echoue(int erreur)
    {
        if (complet_)
            erreur_ = erreur;
        complet_ = false;
    }

private:
    void abandonne();

    std::string cible_;
    std::string temporaire_;
    int handle_ = -1;
    bool complet_ = true;
    int erreur_ = 0;
};

// The same for content held whole in memory.
ResultatEcriture RemplaceFichier(const std::string& chemin, std::string_view contenu);

// Creates a file that must not exist yet, whole or not at all: a temporary
// file of the same folder receives the bytes and takes the name only when
// complete and only if no entry has that name (CreationImpossible then).
ResultatEcriture CreeFichierComplet(const std::string& chemin, std::string_view contenu);

// `longueur` bytes of a file from `debut` on (fewer at its end), or nothing
// when it cannot be opened or read.
std::optional<std::string> LisPlage(const std::string& chemin, std::uint64_t debut, std::uint64_t longueur);

// The first line of a regular file and what follows it in at most `taille`
// bytes (as Dossier::lisDebut), or nothing when it cannot be opened or read.
std::optional<std::string> LisDebut(const std::string& chemin, std::size_t taille);
// The same from a file opened, wherever its reads have got to.
std::optional<std::string> LisDebut(Fichier& fichier, std::size_t taille);

// The size of a file in bytes, or nothing when it cannot be looked at.
std::optional<std::uint64_t> TailleFichier(const std::string& chemin);

// True when the folder's entries can be listed.
bool DossierLisible(const std::string& chemin);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> LisFichier(const std::string& chemin);

}  // namespace esd
