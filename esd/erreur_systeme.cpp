// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/erreur_systeme.h"

#include <cerrno>

namespace esd {

// Turns a system error number into a French sentence giving the cause and a remedy, keeping no
// state. Numbers with the same remedy share a sentence, and the wording assumes the operation was
// creating or writing a file or folder.
std::string ExpliqueErreur(int numero)
{
    switch (numero) {
    case ENOENT:
        return "le dossier n'existe pas (ou plus) ; choisissez un dossier existant, puis recommencez.";
    case EACCES:
    case EPERM:
        return "droits insuffisants ; demandez le droit d'écrire dans ce dossier ou choisissez-en un autre.";
    case EROFS:
        return "le disque est en lecture seule ; choisissez un dossier sur un disque où l'on peut écrire.";
    case ENOSPC:
    case EDQUOT:
        return "le disque est plein ; libérez de la place, puis recommencez.";
    case EFBIG:
        return "le fichier dépasse la taille que ce disque admet ; choisissez un dossier sur un autre disque.";
    case ENAMETOOLONG:
        return "nom trop long pour le système de fichiers ; choisissez un dossier au chemin plus court.";
    // Dossier::sousDossier gives this number for a link found where a folder was wanted, and keeps
    // ENOTDIR for other entries that are not folders, so the two sentences can differ.
    case ELOOP:
        return "un lien symbolique porte ce nom et n'est jamais suivi ; remplacez-le par un vrai dossier.";
    case ENOTDIR:
        return "un fichier porte le nom du dossier ; renommez ce fichier, puis recommencez.";
    case EISDIR:
        return "un dossier porte le nom du fichier ; renommez ce dossier, puis recommencez.";
    case EEXIST:
        return "un fichier de ce nom existe déjà.";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts à la fois ; fermez des programmes, puis recommencez.";
    case ENOMEM:
        return "mémoire insuffisante ; fermez des programmes, puis recommencez.";
    case EIO:
        return "erreur du disque en lecture ou en écriture ; vérifiez le disque (ou la clé), puis recommencez.";
    // The number is kept in the text so that an unlisted cause can still be identified: 22 gives
    // "(erreur 22)". Zero, meaning no known cause, lands here too.
    default:
        return "le système a refusé l'opération (erreur " + std::to_string(numero)
            + ") ; recommencez, et si l'erreur"
              " revient, choisissez un autre dossier.";
    }
}

}  // namespace esd
