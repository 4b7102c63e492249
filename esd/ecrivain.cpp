// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/ecrivain.h"

namespace esd {

// Gathers lines in memory and writes them out in one replacement of the target file, after which
// the writer is empty and ready for another, whether or not the write succeeded. The free
// functions share a single instance, with no locking around it.
void EcrivainLignes::ecris(std::string_view ligne)
{
    // A flag rather than an empty-buffer test, so that an empty first line counts: "" then "a"
    // gives CR LF "a". No CR LF follows the last line.
    if (!vide_)
        tampon_.append("\r\n");
    tampon_.append(ligne);
    vide_ = false;
}

ResultatEcriture EcrivainLignes::fermeEcrit(const std::string& nomFichier)
{
    FichierRemplacant fichier(nomFichier);
    fichier.ecris(tampon_);
    const auto ecrit = fichier.termine();
    erreur_ = ecrit == ResultatEcriture::Ecrit ? 0 : fichier.erreur();
    // A failed write-out's text must never reach a later file.
    tampon_.clear();
    tampon_.shrink_to_fit();
    vide_ = true;
    return ecrit;
}

namespace {
EcrivainLignes& Ecrivain()
{
    static EcrivainLignes ecrivain;
    return ecrivain;
}
}  // namespace

void Ecris1(std::string_view ligne)
{
    Ecrivain().ecris(ligne);
}

bool FermeEcrit1(const std::string& nomFichier)
{
    return Ecrivain().fermeEcrit(nomFichier) == ResultatEcriture::Ecrit;
}

int ErreurEcrit1()
{
    return Ecrivain().erreur();
}

}  // namespace esd
