// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder held open by a handle: its entries are looked up, created and
// renamed relative to it, so that renaming a folder above it, or putting a
// symbolic link in its place, never sends a file elsewhere.

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "esd/fichier_en_attente.h"
#include "esd/identite_fichier.h"

namespace esd {

class Fichier;

// Temporary files of this program bear this prefix and six more characters.
inline constexpr std::string_view PrefixeTemporaire = ".talvorin-";

class Dossier {
public:
    Dossier() = default;
    Dossier(Dossier&& autre) noexcept;
    Dossier& operator=(Dossier&& autre) noexcept;
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;
    ~Dossier();

    // The folder the user chose; a symbolic link naming it is followed. On
    // failure `erreur` gets the system's error number.
    static Dossier ouvre(const std::string& chemin, int& erreur);

    bool ouvert() const { return handle_ >= 0; }

    // A folder directly inside this one, made when missing (`cree` tells),
    // never reached through a symbolic link. The name "" is this folder.
    Dossier sousDossier(const std::string& nom, bool& cree, int& erreur) const;

    // Every name of the folder but "." and "..", in no particular order.
    // False when it cannot be read.
    bool parcours(const std::function<void(std::string_view)>& chaqueNom) const;

    enum class Entree { Absente, Fichier, Dossier };
    // A symbolic link counts as a file: it is never followed.
    Entree entree(const std::string& nom) const;
    // The regular file `nom` of this folder, a symbolic link followed.
    std::optional<IdentiteFichier> identite(const std::string& nom) const;
    // How the regular file `nom` of this folder compares with `texte`: its
    // first `debut` bytes are those of `texte`, or all its bytes are. Any
    // other entry, a link included, or a file that cannot be read, matches
    // nothing.
    enum class Concordance { Aucune, Debut, Entiere };
    Concordance concorde(const std::string& nom, std::string_view texte, std::size_t debut) const;
    Concordance concorde(const FichierEnAttente& fichier, std::string_view texte, std::size_t debut) const;

    // The whole content of the file `nom` of this folder, a symbolic link
    // followed, in the first bytes of `tampon`, whose room is kept from one
    // file to the next: how many bytes, or nothing when it cannot be opened
    // or read or is no regular file.
    std::optional<std::size_t> lisFichier(const std::string& nom, std::string& tampon) const;
    // The first line of the file `nom` of this folder and what follows it in
    // at most `taille` bytes: fewer when the file is shorter, or when a read
    // that gave less than asked held the whole first line; nothing when it
    // cannot be opened or read. Neither a FIFO nor a device put under the
    // name makes it wait. The file is left open in `fichier` for a later read
    // of it, whatever takes its name meanwhile (closed when it could not be
    // read).
    std::optional<std::string> lisDebut(const std::string& nom, std::size_t taille, Fichier& fichier) const;

    // Writes `contenu` whole into a new file of this folder under a
    // temporary name, returned in `temporaire`. 0, or the error number.
    int ecritTemporaire(std::string_view contenu, std::string& temporaire) const;
    // Writes `contenu` whole into a new file of this folder that bears no
    // name yet: an anonymous file on a local disk whose file system has
    // them, which costs the folder no entry until it is named, else a
    // temporary name. 0, or the error number.
    int ecritEnAttente(std::string_view contenu, FichierEnAttente& fichier) const;
    // Gives a temporary or waiting file its name unless an entry bears it
    // already (EEXIST then); the file is gone either way. 0, or the error.
    int nomme(const std::string& temporaire, const std::string& nom) const;
    int nomme(FichierEnAttente& fichier, const std::string& nom) const;
    void abandonne(FichierEnAttente& fichier) const;
    void supprime(const std::string& nom) const;

    // A new folder of this one under a temporary name, returned in
    // `temporaire`, held locked while the object lives so that no other
    // program takes it for a leftover while it is filled.
    Dossier dossierTemporaire(std::string& temporaire, int& erreur) const;
    // Writes `contenu` whole into a new file `nom` of this folder; nothing
    // bears the name when it fails (EEXIST: an entry bore it). 0, or the
    // error number.
    int ecritSousSonNom(std::string_view contenu, const std::string& nom) const;
    // Moves the entry `nom`, file or folder, to `nouveau` in the folder
    // `vers` of the same file system, unless an entry bears that name there
    // (EEXIST). EINVAL for a folder where the file system cannot refuse to
    // replace. 0, or the error number.
    int deplace(const std::string& nom, const Dossier& vers, const std::string& nouveau) const;
    // Removes the temporary folder `temporaire` of this one, `dossier`, with
    // the files in it.
    void oteDossierTemporaire(const Dossier& dossier, const std::string& temporaire) const;

    // Makes the folder's entries outlast a power loss. 0, or the error.
    int synchronise() const;
    // The same for every file written to this folder's disk: one flush for
    // many files.
    int synchroniseDisque() const;

    // Removes the temporary files and folders of a program stopped before it
    // could name or remove them: those no program holds and older than a
    // minute. In the folders directly inside it too, when asked.
    void oteRestes(bool dansLesSousDossiers = false) const;

private:
    explicit Dossier(int handle) : handle_(handle) {}
    // Writes `contenu` whole into a new file `nom`; EEXIST when an entry
    // bears the name, and nothing left under it after any other failure.
    int ecritNouveau(std::string_view contenu, const std::string& nom) const;
    int handle_ = -1;
    // The folder lies on a local disk's file system, where a regular file
    // gives less than asked only at its end (see lisFichier), and a write
    // error shows at the write or at the flush of the disk, never only when
    // the file is closed (see ecritEnAttente).
    bool surDisqueLocal_ = false;
    // Its file system makes no anonymous files: asked once, not per file.
    mutable std::atomic<bool> sansAnonymes_{false};
};

// Whether a name is one of this program's temporary files.
bool EstTemporaire(std::string_view nom);

}  // namespace esd
