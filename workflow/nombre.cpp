// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/nombre.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unicode/unistr.h>

#include "esd/nettoyage.h"

namespace workflow {

namespace {

// Reads a number from an answer typed as free text. EstNombre checks that the whole text has the
// form of a number, and ValeurNumerique converts it if a spreadsheet can hold it unchanged.
// LisNombre tries that strict reading first, then looser ones: a number at the start of the text,
// or a French number word up to twenty. Its result carries a flag that is false for a strict
// reading and true for a looser one. No state is kept between calls.
std::string_view SansSigne(std::string_view texte)
{
    if (!texte.empty() && (texte.front() == '-' || texte.front() == '+'))
        texte.remove_prefix(1);
    return texte;
}

// Spreadsheets keep 15 significant digits.
constexpr std::size_t ChiffresExacts = 15;

constexpr std::string_view Chiffres = "0123456789";

bool EstLettre(char c)
{
    // Accented Latin letters all begin with the UTF-8 lead byte C3.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) == 0xC3;
}

// The number that `texte` begins with: sign, digits, one decimal comma or
// point followed by digits; how many bytes it takes, 0 when none.
std::size_t LongueurDuNombre(std::string_view texte)
{
    // 1 when a sign was removed, otherwise 0: the index of the first digit.
    const std::size_t signe = texte.size() - SansSigne(texte).size();
    const std::size_t entiere = std::min(texte.find_first_not_of(Chiffres, signe), texte.size());
    if (entiere == signe)
        return 0;
    // The separator counts only with a digit behind it: "2,5 ans" gives 3 bytes, but "2, ou plus"
    // gives 1.
    if (entiere + 1 < texte.size() && (texte[entiere] == ',' || texte[entiere] == '.')
        && Chiffres.find(texte[entiere + 1]) != std::string_view::npos)
        return std::min(texte.find_first_not_of(Chiffres, entiere + 1), texte.size());
    return entiere;
}

// What follows a number and still lets it count: nothing, or words after a
// blank ("2 personnes", "1 – à confirmer"); never more figures.
bool SuiteAdmise(std::string_view suite)
{
    if (suite.empty())
        return true;
    const std::string_view mots = esd::OteBlancsUnicode(suite);
    // A shorter `mots` proves that a blank came first, so "2ans" is refused; "1 000" is refused
    // for its digit, "5 €" for want of a letter. front() needs a suffix that is not only blanks;
    // LisNombre cuts it from text already stripped.
    return mots.size() < suite.size() && Chiffres.find(mots.front()) == std::string_view::npos
        && std::any_of(mots.begin(), mots.end(), EstLettre);
}

std::optional<double> ValeurDeMot(std::string_view mot)
{
    static constexpr std::string_view Mots[]
        = {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze", "douze",
            "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf", "vingt"};
    std::string replie;
    icu::UnicodeString::fromUTF8(icu::StringPiece(mot.data(), static_cast<int32_t>(mot.size())))
        .foldCase()
        .toUTF8String(replie);
    if (replie == "une")
        return 1;
    if (replie == "zero")
        return 0;
    // The index is the value, so the words must stay in order without gaps; "une" and "zero" are
    // spelling variants and are therefore tested apart.
    for (std::size_t i = 0; i < std::size(Mots); ++i) {
        if (replie == Mots[i])
            return static_cast<double>(i);
    }
    return std::nullopt;
}

// The bytes of the longest number word, "quatorze": longer words are not
// folded at all.
constexpr std::size_t LongueurMaxMot = 8;

}  // namespace

// Digits are required on both sides of a separator: "-3,5" passes, while ",5", "5.", "1,2,3" and
// an empty text do not.
bool EstNombre(std::string_view texte)
{
    texte = SansSigne(texte);
    const auto chiffres
        = [](std::string_view t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos; };
    const std::size_t virgule = texte.find_first_of(",.");
    if (virgule == std::string_view::npos)
        return chiffres(texte);
    return chiffres(texte.substr(0, virgule)) && chiffres(texte.substr(virgule + 1));
}

std::optional<double> ValeurNumerique(std::string_view texte)
{
    if (!EstNombre(texte))
        return std::nullopt;
    const std::string_view absolu = SansSigne(texte);
    const std::size_t entiere = std::min(absolu.find_first_of(",."), absolu.size());
    // Refuses leading zeros, as in "007", but not "0,5". The separator is taken off the length, so
    // 15 digits and a comma still pass.
    if ((entiere > 1 && absolu.front() == '0') || absolu.size() - (entiere < absolu.size()) > ChiffresExacts)
        return std::nullopt;
    // from_chars takes neither a leading plus nor a decimal comma, so both are dealt with first; a
    // minus can stay.
    std::string point(texte.front() == '+' ? texte.substr(1) : texte);
    std::replace(point.begin(), point.end(), ',', '.');
    double valeur = 0;
    std::from_chars(point.data(), point.data() + point.size(), valeur);
    return valeur;
}

std::optional<LectureNombre> LisNombre(std::string_view texte)
{
    if (const auto valeur = ValeurNumerique(texte))
        return LectureNombre{*valeur, false};
    const std::string_view reponse = esd::OteBlancsUnicode(texte);
    if (const std::size_t longueur = LongueurDuNombre(reponse)) {
        // Once a number starts the text, a bad suffix ends the search; number words are not tried.
        if (!SuiteAdmise(reponse.substr(longueur)))
            return std::nullopt;
        // The comparison is worth 1 for a leading plus, which skips it and shortens the length:
        // "+5 ans" gives "5".
        std::string point(reponse.substr(reponse.front() == '+', longueur - (reponse.front() == '+')));
        std::replace(point.begin(), point.end(), ',', '.');
        double valeur = 0;
        std::from_chars(point.data(), point.data() + point.size(), valeur);
        return LectureNombre{valeur, true};
    }
    // Bytes from 0x80 up stay in the word, so that the second byte of an accented letter does not
    // cut it: "zéro" is 5 bytes.
    const auto finDuMot = std::find_if(reponse.begin(), reponse.end(),
        [](char c) { return !EstLettre(c) && c != '-' && static_cast<unsigned char>(c) < 0x80; });
    const auto mot = static_cast<std::size_t>(finDuMot - reponse.begin());
    // "deux personnes" gives a word of 4 bytes and reads as 2; "vingt-deux" has 10 and is refused.
    // A longer word in the table would need a higher limit.
    if (mot == 0 || mot > LongueurMaxMot || !SuiteAdmise(reponse.substr(mot)))
        return std::nullopt;
    if (const auto valeur = ValeurDeMot(reponse.substr(0, mot)))
        return LectureNombre{*valeur, true};
    return std::nullopt;
}

}  // namespace workflow
