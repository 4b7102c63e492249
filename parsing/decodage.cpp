#include "parsing/decodage.h"

#include <string_view>

namespace parsing {

namespace {

struct Echappement {
    std::string_view sequence;
    std::string_view remplacement;
};

// Every sequence begins with "=" and none overlaps another, and only the last
// one puts in an "=", so a single left-to-right pass gives what replacing each
// sequence in turn, without rescanning, would give.
constexpr Echappement Echappements[] = {
    {"=C3=A0", "\xC3\xA0"}, {"=C3=A2", "\xC3\xA2"}, {"=C3=A4", "\xC3\xA4"},
    {"=C3=A7", "\xC3\xA7"}, {"=C3=A8", "\xC3\xA8"}, {"=C3=A9", "\xC3\xA9"},
    {"=C3=AA", "\xC3\xAA"}, {"=C3=AB", "\xC3\xAB"}, {"=C3=AE", "\xC3\xAE"},
    {"=C3=AF", "\xC3\xAF"}, {"=C3=B4", "\xC3\xB4"}, {"=C3=B6", "\xC3\xB6"},
    {"=C3=B9", "\xC3\xB9"}, {"=C3=BB", "\xC3\xBB"}, {"=C3=BC", "\xC3\xBC"},
    {"=09", "\t"}, {"=20", " "}, {"=2C", ","}, {"=3D", "="},
};

const Echappement* EchappementEn(std::string_view reste)
{
    for (const auto& e : Echappements)
        if (reste.starts_with(e.sequence))
            return &e;
    return nullptr;
}

} // namespace

std::string QPToUTF8(const std::string& s)
{
    std::string resultat;
    resultat.reserve(s.size());
    const std::string_view texte(s);
    std::size_t pos = 0;
    while (pos < texte.size()) {
        const auto egal = texte.find('=', pos);
        if (egal == std::string_view::npos)
            break;
        resultat.append(texte.substr(pos, egal - pos));
        if (const auto* e = EchappementEn(texte.substr(egal))) {
            resultat.append(e->remplacement);
            pos = egal + e->sequence.size();
        } else {
            resultat.push_back('=');
            pos = egal + 1;
        }
    }
    resultat.append(texte.substr(pos));
    return resultat;
}

} // namespace parsing
