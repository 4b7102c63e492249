// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/ecrivain.h"

namespace esd {

void EcrivainLignes::ecris(std::string_view ligne)
{
    if (!vide_)
        tampon_.append("\r\n");
    tampon_.append(ligne);
    vide_ = false;
}

ResultatEcriture EcrivainLignes::fermeEcrit(const std::string& nomFichier, Creation creation)
{
    const auto ecrit = EcritFichierDetaille(nomFichier, tampon_, creation);
    // A failed write-out's text must never reach a later file.
    tampon_.clear();
    tampon_.shrink_to_fit();
    vide_ = true;
    return ecrit;
}

bool EcritFichier(const std::string& nomFichier, std::string_view octets, Creation creation)
{
    return EcritFichierDetaille(nomFichier, octets, creation) == ResultatEcriture::Ecrit;
}

ResultatEcriture EcritFichierDetaille(const std::string& nomFichier, std::string_view octets, Creation creation)
{
    if (creation == Creation::Remplace)
        return RemplaceFichier(nomFichier, octets);
    Fichier fichier = Fichier::cree(nomFichier);
    if (!fichier.ouvert())
        return ResultatEcriture::CreationImpossible;
    return fichier.ecrisTout(octets) ? ResultatEcriture::Ecrit : ResultatEcriture::EcritureIncomplete;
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
bool FermeEcrit1(const std::string& nomFichier, Creation creation)
{
    return FermeEcrit1Detaille(nomFichier, creation) == ResultatEcriture::Ecrit;
}

ResultatEcriture FermeEcrit1Detaille(const std::string& nomFichier, Creation creation)
{
    return Ecrivain().fermeEcrit(nomFichier, creation);
}

}  // namespace esd
