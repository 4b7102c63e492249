// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line writer: lines accumulate in memory, joined by CR LF, and are written
// out in one piece.

#include <string>
#include <string_view>

#include "esd/fichier.h"

namespace esd {

enum class Creation {
    Remplace,  // an existing file of that name is replaced, all at once (RemplaceFichier)
    Exclusive,  // fails when any file of that name exists, atomically
};

class EcrivainLignes {
public:
    void ecris(std::string_view ligne);
    ResultatEcriture fermeEcrit(const std::string& nomFichier, Creation creation = Creation::Remplace);

private:
    std::string tampon_;
    bool vide_ = true;
};

// The process-wide writer that the rest of the application uses.
void Ecris1(std::string_view ligne);
bool FermeEcrit1(const std::string& nomFichier, Creation creation = Creation::Remplace);
// The same write-out, telling a file that could not be created (with
// Creation::Exclusive: because one of that name exists) from one written in part.
ResultatEcriture FermeEcrit1Detaille(const std::string& nomFichier, Creation creation = Creation::Remplace);

// Writes the bytes to a new file, or in place of an existing one, in as many
// calls as the system needs; true when the file was created and every byte
// written.
bool EcritFichier(const std::string& nomFichier, std::string_view octets, Creation creation = Creation::Remplace);
ResultatEcriture EcritFichierDetaille(
    const std::string& nomFichier, std::string_view octets, Creation creation = Creation::Remplace);

}  // namespace esd
