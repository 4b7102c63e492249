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

private:
    std::string tampon_;
    bool vide_ = true;
};

}  // namespace esd
