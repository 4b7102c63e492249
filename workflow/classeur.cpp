// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/classeur.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

#include "esd/fichier.h"
#include "workflow/ecriture_export.h"
#include "workflow/erreurs.h"
#include "workflow/messages_export.h"
#include "workflow/nombre.h"
#include "workflow/synthese.h"
#include "workflow/texte_exporte.h"

namespace workflow {

namespace {

// What a spreadsheet cell holds at most, in characters.
constexpr std::size_t CaracteresParCellule = 32767;
// Column widths, in characters, fitted to the content within these bounds.
constexpr double LargeurMin = 8;
constexpr double LargeurMax = 60;

bool EstDebutDeCaractere(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The cell's text as a spreadsheet takes it: UTF-8 (see TexteLisible), line
// breaks as LF, U+FFFD for what XML forbids, and cut at what a cell holds.
std::string_view TexteDeCellule(std::string_view cellule, std::string& tampon)
{
    std::string lisible;
    const std::string_view texte = TexteLisible(cellule, lisible);
    const char* const fin = texte.data() + texte.size();
    std::size_t caracteres = 0;
    bool propre = true;
    for (const char* p = texte.data(); p != fin && propre; ++p) {
        propre = *p != '\r' && InterditEnXml(p, fin) == 0;
        caracteres += EstDebutDeCaractere(*p);
    }
    if (propre && caracteres <= CaracteresParCellule)
        return texte.data() == lisible.data() ? (tampon = std::move(lisible)) : texte;
    tampon.clear();
    caracteres = 0;
    for (const char* p = texte.data(); p != fin; ++p) {
        if (EstDebutDeCaractere(*p) && ++caracteres > CaracteresParCellule)
            break;
        if (const std::size_t interdit = InterditEnXml(p, fin)) {
            tampon += Remplacant;
            p += interdit - 1;
        } else if (*p == '\r') {
            tampon += '\n';
            p += p + 1 != fin && p[1] == '\n';
        } else {
            tampon += *p;
        }
    }
    return tampon;
}

// The width of the longest line of a text, in characters.
std::size_t LargeurDuTexte(std::string_view texte)
{
    std::size_t plusLongue = 0;
    std::size_t courante = 0;
    for (const char c : texte) {
        courante = c == '\n' ? 0 : courante + EstDebutDeCaractere(c);
        plusLongue = std::max(plusLongue, courante);
    }
    return plusLongue;
}

struct FermeClasseur {
    void operator()(lxw_workbook* classeur) const { workbook_close(classeur); }
};

class Classeur {
public:
    explicit Classeur(const std::string& chemin)
    {
        lxw_workbook_options options{};
        // Rows go to the file as they are written: a large table is never
        // held twice in memory.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        classeur_.reset(workbook_new_opt(chemin.c_str(), &options));
        if (!classeur_)
            return;
        gras_ = workbook_add_format(classeur_.get());
        format_set_bold(gras_);
        aLaLigne_ = workbook_add_format(classeur_.get());
        format_set_text_wrap(aLaLigne_);
        format_set_align(aLaLigne_, LXW_ALIGN_VERTICAL_TOP);
    }

    bool ouvert() const { return classeur_ != nullptr; }
    lxw_worksheet* feuille(const char* nom) { return workbook_add_worksheet(classeur_.get(), nom); }
    lxw_format* gras() const { return gras_; }
    lxw_format* aLaLigne() const { return aLaLigne_; }
    lxw_error ferme() { return workbook_close(classeur_.release()); }

private:
    std::unique_ptr<lxw_workbook, FermeClasseur> classeur_;
    lxw_format* gras_ = nullptr;
    lxw_format* aLaLigne_ = nullptr;
};

void EcritTexte(lxw_worksheet* feuille, lxw_row_t ligne, lxw_col_t colonne, std::string_view cellule,
    lxw_format* format, lxw_format* aLaLigne)
{
    std::string tampon;
    const std::string_view texte = TexteDeCellule(cellule, tampon);
    if (texte.data() != tampon.data())
        tampon.assign(texte);  // NUL-terminated for the library
    const bool plusieursLignes = tampon.find('\n') != std::string::npos;
    worksheet_write_string(feuille, ligne, colonne, tampon.c_str(), plusieursLignes ? aLaLigne : format);
}

// An answer as the sheets hold it: a plain number as a number (see
// ValeurNumerique), anything else as text.
void EcritReponse(
    Classeur& classeur, lxw_worksheet* feuille, lxw_row_t ligne, lxw_col_t colonne, std::string_view cellule)
{
    if (const auto valeur = ValeurNumerique(cellule))
        worksheet_write_number(feuille, ligne, colonne, *valeur, nullptr);
    else
        EcritTexte(feuille, ligne, colonne, cellule, nullptr, classeur.aLaLigne());
}

void AjusteColonne(lxw_worksheet* feuille, lxw_col_t colonne, std::size_t caracteres)
{
    worksheet_set_column(
        feuille, colonne, colonne, std::clamp(static_cast<double>(caracteres) + 2, LargeurMin, LargeurMax), nullptr);
}

void EcritTableau(Classeur& classeur, lxw_worksheet* feuille, const TableauDepouillement& tableau)
{
    std::vector<std::size_t> largeurs(static_cast<std::size_t>(tableau.nbColonnes()));
    for (int r = 0; r < tableau.nbLignes(); ++r) {
        for (int c = 0; c < tableau.nbColonnes(); ++c) {
            const std::string_view cellule = tableau.cellule(c, r);
            if (cellule.empty())
                continue;
            const auto ligne = static_cast<lxw_row_t>(r);
            const auto colonne = static_cast<lxw_col_t>(c);
            if (r == 0)
                EcritTexte(feuille, ligne, colonne, cellule, classeur.gras(), classeur.aLaLigne());
            else
                EcritReponse(classeur, feuille, ligne, colonne, cellule);
            auto& largeur = largeurs[static_cast<std::size_t>(c)];
            largeur = std::max(largeur, std::min(LargeurDuTexte(cellule), static_cast<std::size_t>(LargeurMax)));
        }
    }
    for (std::size_t c = 0; c < largeurs.size(); ++c)
        AjusteColonne(feuille, static_cast<lxw_col_t>(c), largeurs[c]);
    worksheet_freeze_panes(feuille, 1, 0);
    worksheet_autofilter(feuille, 0, 0, static_cast<lxw_row_t>(tableau.nbLignes() - 1),
        static_cast<lxw_col_t>(tableau.nbColonnes() - 1));
}

// The answers of a column in the "Tableau" sheet, for formulas.
std::string PlageDesReponses(int colonne, int lignes)
{
    char plage[64];
    lxw_rowcol_to_range_abs(
        plage, 1, static_cast<lxw_col_t>(colonne), static_cast<lxw_row_t>(lignes - 1), static_cast<lxw_col_t>(colonne));
    return std::string(messages::FeuilleTableau) + "!" + plage;
}

std::string Cellule(lxw_row_t ligne, lxw_col_t colonne)
{
    char nom[32];
    lxw_rowcol_to_cell(nom, ligne, colonne);
    return nom;
}

// What COUNTIF would compare an answer by, when it compares it exactly: a
// number by its value; a text of letters, spaces, hyphens and apostrophes by
// its letters without case, as spreadsheets do. Other texts could read as a
// comparison, a wildcard, a date or a truth value: they get no formula.
using Critere = std::optional<std::pair<double, std::string>>;

Critere CritereDe(std::string_view reponse)
{
    if (const auto valeur = ValeurNumerique(reponse))
        return std::pair(*valeur, std::string());
    const auto lettre = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    };
    if (reponse.empty() || !lettre(reponse.front()) || !std::all_of(reponse.begin(), reponse.end(), [&](char c) {
            return lettre(c) || c == ' ' || c == '-' || c == '\'';
        }))
        return std::nullopt;
    std::string replie;
    icu::UnicodeString::fromUTF8(reponse).foldCase().toUTF8String(replie);
    for (const char* verite : {"true", "false", "vrai", "faux"})
        if (replie == verite)
            return std::nullopt;
    return std::pair(0.0, replie);
}

// For each distinct answer, whether COUNTIF counts it and it alone.
std::vector<bool> CompteParFormule(const std::vector<ValeurComptee>& valeurs)
{
    std::vector<Critere> criteres;
    std::map<std::pair<double, std::string>, int> usages;
    for (const ValeurComptee& valeur : valeurs) {
        criteres.push_back(CritereDe(valeur.texte));
        if (criteres.back())
            ++usages[*criteres.back()];
    }
    std::vector<bool> parFormule;
    for (const Critere& critere : criteres)
        parFormule.push_back(critere && usages[*critere] == 1);
    return parFormule;
}

enum ColonneSynthese : lxw_col_t { Question, Reponses, Somme, Moyenne, Minimum, Maximum, Reponse, Nombre };

// A formula whose value is given too, for readers that show values without
// computing them.
void EcritFormule(lxw_worksheet* feuille, lxw_row_t ligne, lxw_col_t colonne, const std::string& formule, double valeur)
{
    worksheet_write_formula_num(feuille, ligne, colonne, ("=" + formule).c_str(), nullptr, valeur);
}

// One line per field, its short answers beside it and on the lines below.
void EcritSynthese(
    Classeur& classeur, lxw_worksheet* feuille, const std::vector<SyntheseChamp>& synthese, int lignesDuTableau)
{
    lxw_col_t colonne = 0;
    for (const std::string_view tete : messages::EnTetesSynthese)
        EcritTexte(feuille, 0, colonne++, tete, classeur.gras(), classeur.aLaLigne());
    std::size_t largeurQuestion = std::string_view(messages::EnTetesSynthese[Question]).size();
    std::size_t largeurReponse = std::string_view(messages::EnTetesSynthese[Reponse]).size();
    // Without an answer row a range would be empty: the counts stand alone.
    const bool formules = lignesDuTableau > 1;
    lxw_row_t ligne = 1;
    for (const SyntheseChamp& champ : synthese) {
        const std::string plage = PlageDesReponses(champ.colonne, lignesDuTableau);
        EcritTexte(feuille, ligne, Question, champ.libelle, nullptr, classeur.aLaLigne());
        largeurQuestion = std::max(largeurQuestion, LargeurDuTexte(champ.libelle));
        const auto reponses = static_cast<double>(champ.reponses);
        if (formules)
            EcritFormule(feuille, ligne, Reponses, "COUNTA(" + plage + ")", reponses);
        else
            worksheet_write_number(feuille, ligne, Reponses, reponses, nullptr);
        // Answers read with some freedom ("2 (peut-être 3)") are text in the
        // table: a formula would leave them out.
        if (const auto& stats = champ.statistiques; stats && champ.aVerifier.empty()) {
            EcritFormule(feuille, ligne, Somme, "SUM(" + plage + ")", stats->somme);
            EcritFormule(feuille, ligne, Moyenne, "AVERAGE(" + plage + ")", stats->moyenne);
            EcritFormule(feuille, ligne, Minimum, "MIN(" + plage + ")", stats->minimum);
            EcritFormule(feuille, ligne, Maximum, "MAX(" + plage + ")", stats->maximum);
        } else if (stats) {
            for (const auto& [colonneStat, valeur] :
                {std::pair(Somme, stats->somme), std::pair(Moyenne, stats->moyenne), std::pair(Minimum, stats->minimum),
                    std::pair(Maximum, stats->maximum)})
                worksheet_write_number(feuille, ligne, colonneStat, valeur, nullptr);
        }
        const auto parFormule = CompteParFormule(champ.valeurs);
        for (std::size_t i = 0; i < champ.valeurs.size(); ++i) {
            const ValeurComptee& valeur = champ.valeurs[i];
            const lxw_row_t ligneValeur = ligne + static_cast<lxw_row_t>(i);
            EcritReponse(classeur, feuille, ligneValeur, Reponse, valeur.texte);
            largeurReponse = std::max(largeurReponse, LargeurDuTexte(valeur.texte));
            const auto nombre = static_cast<double>(valeur.nombre);
            if (parFormule[i] && !valeur.formesDiverses)
                EcritFormule(feuille, ligneValeur, Nombre,
                    "COUNTIF(" + plage + "," + Cellule(ligneValeur, Reponse) + ")", nombre);
            else
                worksheet_write_number(feuille, ligneValeur, Nombre, nombre, nullptr);
        }
        ligne += static_cast<lxw_row_t>(std::max<std::size_t>(champ.valeurs.size(), 1));
    }
    AjusteColonne(feuille, Question, largeurQuestion);
    AjusteColonne(feuille, Reponse, largeurReponse);
    worksheet_freeze_panes(feuille, 1, 0);
}

esd::ResultatEcriture Resultat(lxw_error erreur)
{
    if (erreur == LXW_NO_ERROR)
        return esd::ResultatEcriture::Ecrit;
    return erreur == LXW_ERROR_CREATING_XLSX_FILE ? esd::ResultatEcriture::CreationImpossible
                                                  : esd::ResultatEcriture::EcritureIncomplete;
}

}  // namespace

void EnregistreTableauXLSX(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    ExigeNom(NomFichier);
    if (tableau.nbLignes() > LXW_ROW_MAX)
        throw ErreurFichier(messages::TropDeLignes(NomFichier, LXW_ROW_MAX));
    const auto synthese = Synthese(tableau);
    esd::FichierRemplacant fichier(NomFichier);
    if (!fichier.ouvert())
        VerifieEcriture(NomFichier, esd::ResultatEcriture::CreationImpossible);
    // The library writes the temporary file by its name; it takes the
    // target's name only once the library has closed it whole.
    Classeur classeur(fichier.cheminTemporaire());
    if (!classeur.ouvert())
        VerifieEcriture(NomFichier, esd::ResultatEcriture::CreationImpossible);
    EcritTableau(classeur, classeur.feuille(messages::FeuilleTableau), tableau);
    EcritSynthese(classeur, classeur.feuille(messages::FeuilleSynthese), synthese, tableau.nbLignes());
    const lxw_error erreur = classeur.ferme();
    if (erreur != LXW_NO_ERROR)
        VerifieEcriture(NomFichier, Resultat(erreur));
    VerifieEcriture(NomFichier, fichier.termine());
}

}  // namespace workflow
