#include "parsing/conversion.h"

#include <string_view>

#include "esd/casse.h"
#include "esd/ecrivain.h"
#include "esd/lecteur.h"
#include "esd/nettoyage.h"
#include "esd/fichier.h"
#include "parsing/decodage.h"

namespace parsing {

namespace {

bool EstBlanche(std::string_view ligne) { return esd::OteBlancsDebut(ligne).empty(); }

// The header line of a body part of the given type, whatever the part's
// first line looks like (webmail HTML parts often begin with a <div>).
bool EstEnTetePartie(std::string_view ligne, std::string_view type)
{
    constexpr std::string_view Entete = "CONTENT-TYPE:";
    const auto texte = esd::OteBlancsDebut(ligne);
    return esd::CommenceSansCasse(texte, Entete)
        && esd::CommenceSansCasse(esd::OteBlancsDebut(texte.substr(Entete.size())), type);
}

// Finds the first line that no longer belongs to the plain-text copy: an
// HTML line, or, once the message's own header block (up to its first blank
// line) is behind, the header of an HTML part that follows a plain-text
// part. A reply made of an HTML part alone keeps it: its answers are there.
class FinDuTexte {
public:
    bool atteinte(const std::string& ligne)
    {
        if (esd::CommenceSansCasse(ligne, "<HTML"))
            return true;
        if (dansEnTete_) {
            dansEnTete_ = !EstBlanche(ligne);
            return false;
        }
        texteVu_ = texteVu_ || EstEnTetePartie(ligne, "TEXT/PLAIN");
        return texteVu_ && EstEnTetePartie(ligne, "TEXT/HTML");
    }

private:
    bool dansEnTete_ = true;
    bool texteVu_ = false;
};

// Decoded, with a soft line break (or an encoded "=") at its end turned into
// a space.
std::string LigneDeReponse(const std::string& ligne)
{
    std::string reponse;
    AjouteQPToUTF8(esd::OteBlancsDebut(ligne), reponse);
    if (!reponse.empty() && reponse.back() == '=')
        reponse.back() = ' ';
    return reponse;
}

} // namespace

bool EmlToTxt(const std::string& EmlFile, const std::string& TxtFile)
{
    // Never overwrite: the file may hold the user's corrections.
    if (esd::FichierExiste(TxtFile))
        return true;
    if (!esd::OuvreLect(EmlFile, esd::FinsDeLigne::Message))
        return false;
    FinDuTexte fin;
    std::string ligne;
    while (esd::LisStr(ligne) && !fin.atteinte(ligne))
        esd::Ecris1(LigneDeReponse(ligne));
    const bool lu = esd::FermeLect();
    switch (esd::FermeEcrit1Detaille(TxtFile, esd::Creation::Exclusive)) {
    case esd::ResultatEcriture::Ecrit:
        return lu;
    case esd::ResultatEcriture::CreationImpossible:
        // Written meanwhile by someone else: it counts as already there.
        return esd::FichierExiste(TxtFile);
    case esd::ResultatEcriture::EcritureIncomplete:
        return false;
    }
    return false;
}

} // namespace parsing
