// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/extraction.h"

#include <algorithm>

#include "esd/casse.h"
#include "esd/lecteur.h"
#include "esd/nettoyage.h"
#include "parsing/citation.h"

namespace parsing {

namespace {

void RemplacePremier(std::string& texte, std::size_t position, std::size_t longueur, std::string_view par)
{
    if (position != std::string::npos)
        texte.replace(position, longueur, par);
}

// The first "-|" (`ouvrante`) or "|-" of `texte` from `depuis` on. The bar
// is what is looked for: answers and questionnaires hold runs of dashes,
// each of which a search for the dash first would stop at.
std::size_t TrouveMarque(std::string_view texte, std::size_t depuis, bool ouvrante)
{
    for (std::size_t barre = texte.find('|', depuis + (ouvrante ? 1 : 0)); barre != std::string_view::npos;
         barre = texte.find('|', barre + 1)) {
        if (ouvrante && texte[barre - 1] == '-')
            return barre - 1;
        if (!ouvrante && barre + 1 < texte.size() && texte[barre + 1] == '-')
            return barre;
    }
    return std::string_view::npos;
}

}  // namespace

// A line break typed inside a field stands for a blank: one is put between
// two lines unless the first already ends with one. An empty line adds no
// text, only its place, which a label never reaches across.
void Extracteur::Corps::ajoute(std::string_view ligne)
{
    if (ligne.empty()) {
        debutsDeLigne.push_back(texte.size());
        return;
    }
    if (!texte.empty() && static_cast<unsigned char>(texte.back()) > 32)
        texte.push_back(' ');
    debutsDeLigne.push_back(texte.size());
    texte.append(ligne);
}

void Extracteur::Corps::vide()
{
    texte.clear();
    debutsDeLigne.clear();
}

// Between the end of the previous field and the start marker: the part of
// the marker's line, else of the line right above it (never across an empty
// line, so never the header lines of the text).
std::string_view Extracteur::libelle(int numero) const
{
    const Piece avant = avantLesChamps_[static_cast<std::size_t>(numero - 1)];
    const std::size_t depuis = avant.debut;
    const std::size_t marque = avant.debut + avant.longueur;
    const Corps& corps = corpsDesChamps();
    const std::string_view texte(corps.texte);
    const auto troncon = [&](std::size_t debut, std::size_t fin) {
        debut = std::max(debut, depuis);
        return debut < fin ? esd::OteBlancs(texte.substr(debut, fin - debut)) : std::string_view();
    };
    const auto& debuts = corps.debutsDeLigne;
    auto ligne = std::prev(std::upper_bound(debuts.begin(), debuts.end(), marque));
    std::string_view libelle = troncon(*ligne, marque);
    if (libelle.empty() && *ligne > depuis && ligne != debuts.begin()) {
        const std::size_t fin = *ligne;
        libelle = troncon(*--ligne, fin);
    }
    // Marks of a quote that the line's start did not show, after a field.
    libelle = SansMarquesDeCitation(libelle);
    while (libelle.ends_with(':'))
        libelle = esd::OteBlancs(libelle.substr(0, libelle.size() - 1));
    return libelle;
}

void Extracteur::chercheChamps(const Corps& corps)
{
    constexpr std::size_t TailleMarque = 2;
    const std::string_view texte(corps.texte);
    dansLaCitation_ = &corps == &cite_;
    std::size_t position = 0;
    // Fields beyond the record's last entry are left out.
    while (nombre_ < MaxChamps) {
        const auto debut = TrouveMarque(texte, position, true);
        if (debut == std::string_view::npos)
            return;
        const auto contenu = debut + TailleMarque;
        const auto fin = TrouveMarque(texte, contenu, false);
        if (fin == std::string_view::npos)
            return;
        ++nombre_;
        const std::string_view champ = esd::OteBlancs(texte.substr(contenu, fin - contenu));
        champs_.push_back({static_cast<std::size_t>(champ.data() - texte.data()), champ.size()});
        avantLesChamps_.push_back({position, debut - position});
        position = fin + TailleMarque;
    }
}

// The respondent's own lines hold the answers when they hold a field; a
// questionnaire that comes back quoted below them adds nothing. When they
// hold none, the answers were typed inside the quote, and come from it.
// There, the respondent's lines between two quoted lines are part of the
// quoted text: Thunderbird and Roundcube end the quote where Enter was
// pressed and quote the rest of the line again below.
void Extracteur::chercheChampsDuRepondant(std::size_t premiere)
{
    const std::vector<std::string_view>& lignes = lignes_;
    bool apresUneCitation = false;
    bool dansLeMessageCite = false;
    for (std::size_t i = premiere; i < lignes.size(); ++i) {
        const Citation citation = dansLeMessageCite ? Citation::Message : CitationOuverte(lignes, i);
        dansLeMessageCite = citation == Citation::Message;
        const bool marquee = EstLigneCitee(lignes[i]);
        if (citation == Citation::Aucune && !marquee) {
            propre_.ajoute(lignes[i]);
            if (apresUneCitation)
                entreCitations_.push_back(lignes[i]);
            continue;
        }
        if (marquee)
            for (const std::string_view ligne : entreCitations_)
                cite_.ajoute(ligne);
        entreCitations_.clear();
        apresUneCitation = marquee;
        cite_.ajoute(SansMarquesDeCitation(lignes[i]));
    }
    chercheChamps(propre_);
    if (nombre_ == 0)
        chercheChamps(cite_);
}

void Extracteur::extrais(std::span<char> texte)
{
    nombre_ = -1;
    expediteur_.clear();
    propre_.vide();
    cite_.vide();
    entreCitations_.clear();
    dansLaCitation_ = false;
    champs_.clear();
    avantLesChamps_.clear();
    esd::DecoupeLignes(texte, lignes_);
    // Every line from the sender line on is read left-trimmed.
    std::size_t i = 0;
    while (i < lignes_.size() && !esd::CommenceSansCasse(esd::OteBlancsDebut(lignes_[i]), "FROM:"))
        ++i;
    if (i == lignes_.size())
        return;
    for (std::size_t j = i; j < lignes_.size(); ++j)
        lignes_[j] = esd::OteBlancsDebut(lignes_[j]);
    nombre_ = 0;
    expediteur_ = ExpediteurDeLaLigne(std::string(lignes_[i]));
    chercheChampsDuRepondant(i + 1);
}

std::string ExpediteurDeLaLigne(const std::string& ligne)
{
    // "From:" and the blank that normally follows it.
    std::string expediteur = ligne.size() > 6 ? ligne.substr(6) : std::string();
    // A display name sent as a UTF-8 encoded word keeps its text between
    // apostrophes; the question marks of the word go with the cleaning.
    constexpr std::string_view DebutMotCode = "=?utf-8?Q?";
    RemplacePremier(expediteur, esd::TrouveSansCasse(expediteur, DebutMotCode), DebutMotCode.size(), "'");
    constexpr std::string_view FinMotCode = "?= <";
    RemplacePremier(expediteur, expediteur.find(FinMotCode), FinMotCode.size(), "' <");
    return std::string(esd::OteBlancs(esd::OteCaractIllegaux(expediteur)));
}

Extracteur ExtraisReponse(std::string_view texte)
{
    std::string copie(texte);
    Extracteur extracteur;
    extracteur.extrais(copie);
    return extracteur;
}

}  // namespace parsing
