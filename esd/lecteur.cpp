#include "esd/lecteur.h"

#include <cstring>

namespace esd {

namespace {

constexpr char Fin26 = 26;

bool EstIgnore(char octet) { return octet == LF || octet == Fin26; }

// Appends the bytes of [debut, fin) less their LF and 26 bytes.
void AjouteFiltre(std::string& ligne, const char* debut, const char* fin)
{
    while (debut < fin) {
        const char* p = debut;
        while (p < fin && !EstIgnore(*p))
            ++p;
        ligne.append(debut, p);
        debut = p < fin ? p + 1 : fin;
    }
}

} // namespace

LecteurLignes::~LecteurLignes() = default;

bool LecteurLignes::ouvre(const std::string& chemin, FinsDeLigne fins)
{
    fichier_ = Fichier::ouvreLecture(chemin);
    erreur_ = false;
    precedentCR_ = false;
    fins_ = fins;
    pt_ = 0;
    niv_ = -1;
    if (!fichier_.ouvert())
        return false;
    const long lus = fichier_.lis(buff_, TailleMax);
    if (lus < 0) {
        fichier_.ferme();
        return false;
    }
    niv_ = static_cast<int>(lus);
    return true;
}

void LecteurLignes::litBloc()
{
    const long lus = fichier_.ouvert() ? fichier_.lis(buff_, TailleMax) : -1;
    niv_ = static_cast<int>(lus);
    if (lus < 0)
        erreur_ = true;
}

bool LecteurLignes::finDeLigne(char octet) const
{
    return octet == CR || (fins_ == FinsDeLigne::Message && octet == LF && !precedentCR_);
}

bool LecteurLignes::lis(std::string& s)
{
    s.clear();
    if (pt_ > niv_ + 1)
        return false;  // exhausted: stays so without moving further
    for (;;) {
        ++pt_;
        if (pt_ > niv_ && niv_ == TailleMax) {
            litBloc();
            pt_ = 1;
        }
        if (pt_ > niv_)
            break;
        const char* debut = buff_ + pt_ - 1;
        const char* fin = buff_ + niv_;
        const char* p = debut;
        if (fins_ == FinsDeLigne::Texte) {
            p = static_cast<const char*>(std::memchr(debut, CR, static_cast<size_t>(fin - debut)));
            if (!p)
                p = fin;
        } else {
            for (; p < fin; ++p) {
                if (finDeLigne(*p))
                    break;
                precedentCR_ = false;
            }
        }
        AjouteFiltre(s, debut, p);
        if (p < fin) {
            precedentCR_ = *p == CR;
            pt_ = static_cast<int>(p - buff_) + 1;
            break;
        }
        pt_ = niv_;
    }
    return pt_ <= niv_ + 1;
}

bool LecteurLignes::ferme()
{
    fichier_.ferme();
    return !erreur_;
}

namespace {
LecteurLignes& Lecteur()
{
    static LecteurLignes lecteur;
    return lecteur;
}
} // namespace

bool OuvreLect(const std::string& n, FinsDeLigne fins) { return Lecteur().ouvre(n, fins); }
bool LisStr(std::string& s) { return Lecteur().lis(s); }
bool FermeLect() { return Lecteur().ferme(); }

} // namespace esd
