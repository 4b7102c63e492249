#include "esd/ecrivain.h"

#include "esd/plateforme.h"

namespace esd {

void EcrivainLignes::ecris(std::string_view ligne)
{
    if (!vide_)
        tampon_.append("\r\n");
    tampon_.append(ligne);
    vide_ = false;
}

bool EcrivainLignes::fermeEcrit(const std::string& nomFichier, Creation creation)
{
    const bool ecrit = EcritFichier(nomFichier, tampon_, creation);
    // A failed write-out's text must never reach a later file.
    tampon_.clear();
    tampon_.shrink_to_fit();
    vide_ = true;
    return ecrit;
}

bool EcritFichier(const std::string& nomFichier, std::string_view octets, Creation creation)
{
    Fichier fichier = Fichier::cree(nomFichier, creation == Creation::Exclusive);
    return fichier.ouvert() && fichier.ecrisTout(octets);
}

namespace {
EcrivainLignes& Ecrivain()
{
    static EcrivainLignes ecrivain;
    return ecrivain;
}
} // namespace

void Ecris1(std::string_view ligne) { Ecrivain().ecris(ligne); }
bool FermeEcrit1(const std::string& nomFichier, Creation creation)
{
    return Ecrivain().fermeEcrit(nomFichier, creation);
}

} // namespace esd
