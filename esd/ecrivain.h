// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line writer: lines accumulate in memory, joined by CR LF, and are written
// out in one piece, in place of the file's content all at once
// (RemplaceFichier).

#include <string>
#include <string_view>

#include "esd/fichier.h"

namespace esd {

class EcrivainLignes {
public:
    void ecris(std::string_view ligne);
    ResultatEcriture fermeEcrit(const std::string& nomFichier);
    // The system's error number behind the last write-out's failure, 0 when
    // it went well or the system gave none.
    int erreur() const { return erreur_; }

private:
    std::string tampon_;
    bool vide_ = true;
    int erreur_ = 0;
};

// The process-wide writer that the rest of the application uses.
void Ecris1(std::string_view ligne);
bool FermeEcrit1(const std::string& nomFichier);
// See EcrivainLignes::erreur.
int ErreurEcrit1();

}  // namespace esd
