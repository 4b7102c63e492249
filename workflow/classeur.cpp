// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/classeur.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/nombres_neutres.h"
#include "esd/sortie_erreur_muette.h"
#include "workflow/bibliotheque_xlsx.h"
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

// The cell's text as a spreadsheet takes it: line breaks as LF, U+FFFD for
// what XML forbids, and cut at what a cell holds (`coupee` then says so).
std::string_view TexteDeCellule(std::string_view texte, std::string& tampon, bool& coupee)
{
    const char* const fin = texte.data() + texte.size();
    std::size_t caracteres = 0;
    bool propre = true;
    for (const char* p = texte.data(); p != fin && propre; ++p) {
        propre = *p != '\r' && InterditEnXml(p, fin) == 0;
        caracteres += EstDebutDeCaractere(*p);
    }
    if (propre && caracteres <= CaracteresParCellule)
        return texte;
    tampon.clear();
    caracteres = 0;
    for (const char* p = texte.data(); p != fin; ++p) {
        if (EstDebutDeCaractere(*p) && ++caracteres > CaracteresParCellule) {
            coupee = true;
            break;
        }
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

// The library's functions, once EnregistreTableauXLSX has seen it loaded.
const FonctionsXlsx& X()
{
    return *Xlsx();
}

struct FermeClasseur {
    void operator()(lxw_workbook* classeur) const { X().workbook_close(classeur); }
};

class Classeur {
public:
    // `dossierTemporaire`: where the library keeps the sheets while they are
    // written, the target's own folder, so that the room needed is checked
    // where the workbook goes.
    Classeur(const std::string& chemin, const std::string& dossierTemporaire)
    {
        lxw_workbook_options options{};
        // Rows go to the file as they are written: a large table is never
        // held twice in memory.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        options.tmpdir = const_cast<char*>(dossierTemporaire.c_str());
        classeur_.reset(X().workbook_new_opt(chemin.c_str(), &options));
        if (!classeur_) {
            echoue(LXW_ERROR_CREATING_XLSX_FILE);
            return;
        }
        gras_ = X().workbook_add_format(classeur_.get());
        aLaLigne_ = X().workbook_add_format(classeur_.get());
        if (!gras_ || !aLaLigne_) {
            echoue(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        X().format_set_bold(gras_);
        X().format_set_text_wrap(aLaLigne_);
        X().format_set_align(aLaLigne_, LXW_ALIGN_VERTICAL_TOP);
    }

    bool enEchec() const { return erreur_ != LXW_NO_ERROR; }
    lxw_worksheet* feuille(const char* nom)
    {
        lxw_worksheet* feuille = enEchec() ? nullptr : X().workbook_add_worksheet(classeur_.get(), nom);
        if (!feuille)
            echoue(LXW_ERROR_CREATING_TMPFILE);
        else
            feuilles_.push_back(feuille);
        return feuille;
    }
    // Cells cut at what a cell holds.
    void noteCoupee() { ++coupees_; }
    std::size_t coupees() const { return coupees_; }
    lxw_format* gras() const { return gras_; }
    lxw_format* aLaLigne() const { return aLaLigne_; }
    // Keeps the first failure of a call to the library, and what the system
    // said then.
    void verifie(lxw_error erreur)
    {
        if (erreur != LXW_NO_ERROR)
            echoue(erreur);
    }
    // False once the rows written so far could not all be kept: the library
    // checks none of its writes to the sheet's temporary file, and the
    // system's cause is known only right after the one that failed.
    bool lignesEcrites(lxw_worksheet* feuille)
    {
        if (FILE* lignes = feuille->optimize_tmpfile; lignes && std::ferror(lignes))
            echoue(LXW_ERROR_CREATING_TMPFILE);
        return !enEchec();
    }
    // The error number behind the first failure; 0 when none was given.
    int erreurSysteme() const { return erreurSysteme_; }
    lxw_error ferme()
    {
        // The rows wait in a temporary file of each sheet: a write refused
        // there shows only when it is flushed.
        for (lxw_worksheet* feuille : feuilles_) {
            if (FILE* lignes = feuille->optimize_tmpfile; lignes && std::fflush(lignes) != 0)
                echoue(LXW_ERROR_CREATING_TMPFILE);
            lignesEcrites(feuille);
        }
        errno = 0;
        verifie(X().workbook_close(classeur_.release()));
        return erreur_;
    }

private:
    void echoue(lxw_error erreur)
    {
        if (enEchec())
            return;
        erreur_ = erreur;
        erreurSysteme_ = errno;
    }

    std::unique_ptr<lxw_workbook, FermeClasseur> classeur_;
    std::vector<lxw_worksheet*> feuilles_;
    std::size_t coupees_ = 0;
    lxw_format* gras_ = nullptr;
    lxw_format* aLaLigne_ = nullptr;
    lxw_error erreur_ = LXW_NO_ERROR;
    int erreurSysteme_ = 0;
};

void EcritTexte(Classeur& classeur, lxw_worksheet* feuille, lxw_row_t ligne, lxw_col_t colonne,
    std::string_view cellule, lxw_format* format)
{
    std::string tampon;
    bool coupee = false;
    const std::string_view texte = TexteDeCellule(cellule, tampon, coupee);
    if (coupee)
        classeur.noteCoupee();
    if (texte.data() != tampon.data())
        tampon.assign(texte);  // NUL-terminated for the library
    const bool plusieursLignes = tampon.find('\n') != std::string::npos;
    classeur.verifie(X().worksheet_write_string(
        feuille, ligne, colonne, tampon.c_str(), plusieursLignes ? classeur.aLaLigne() : format));
}

// An answer as the sheets hold it: a plain number as a number (see
// ValeurNumerique), anything else as text.
void EcritReponse(
    Classeur& classeur, lxw_worksheet* feuille, lxw_row_t ligne, lxw_col_t colonne, std::string_view cellule)
{
    if (const auto valeur = ValeurNumerique(cellule))
        classeur.verifie(X().worksheet_write_number(feuille, ligne, colonne, *valeur, nullptr));
    else
        EcritTexte(classeur, feuille, ligne, colonne, cellule, nullptr);
}

void AjusteColonne(Classeur& classeur, lxw_worksheet* feuille, lxw_col_t colonne, std::size_t caracteres)
{
    classeur.verifie(X().worksheet_set_column(
        feuille, colonne, colonne, std::clamp(static_cast<double>(caracteres) + 2, LargeurMin, LargeurMax), nullptr));
}

void EcritTableau(Classeur& classeur, lxw_worksheet* feuille, const TableauDepouillement& tableau)
{
    std::vector<std::size_t> largeurs(static_cast<std::size_t>(tableau.nbColonnes()));
    for (int r = 0; r < tableau.nbLignes() && classeur.lignesEcrites(feuille); ++r) {
        for (int c = 0; c < tableau.nbColonnes(); ++c) {
            // The header row names each question, as the window does.
            const std::string_view cellule = r == 0 ? tableau.enTete(c) : tableau.cellule(c, r);
            if (cellule.empty())
                continue;
            const auto ligne = static_cast<lxw_row_t>(r);
            const auto colonne = static_cast<lxw_col_t>(c);
            if (r == 0)
                EcritTexte(classeur, feuille, ligne, colonne, cellule, classeur.gras());
            else
                EcritReponse(classeur, feuille, ligne, colonne, cellule);
            auto& largeur = largeurs[static_cast<std::size_t>(c)];
            largeur = std::max(largeur, std::min(LargeurDuTexte(cellule), static_cast<std::size_t>(LargeurMax)));
        }
    }
    for (std::size_t c = 0; c < largeurs.size(); ++c)
        AjusteColonne(classeur, feuille, static_cast<lxw_col_t>(c), largeurs[c]);
    X().worksheet_freeze_panes(feuille, 1, 0);
    classeur.verifie(X().worksheet_autofilter(feuille, 0, 0, static_cast<lxw_row_t>(tableau.nbLignes() - 1),
        static_cast<lxw_col_t>(tableau.nbColonnes() - 1)));
}

// The answers of a column in the "Tableau" sheet, for formulas.
std::string PlageDesReponses(int colonne, int lignes)
{
    char plage[64];
    X().lxw_rowcol_to_range_abs(
        plage, 1, static_cast<lxw_col_t>(colonne), static_cast<lxw_row_t>(lignes - 1), static_cast<lxw_col_t>(colonne));
    return std::string(messages::FeuilleTableau) + "!" + plage;
}

std::string Cellule(lxw_row_t ligne, lxw_col_t colonne)
{
    char nom[32];
    X().lxw_rowcol_to_cell(nom, ligne, colonne);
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

enum ColonneSynthese : lxw_col_t {
    Question,
    Reponses,
    Somme,
    Moyenne,
    Minimum,
    Maximum,
    Reponse,
    Nombre,
    NonComptees,
    ReponseNonComptee,
    ExpediteurNonComptee
};

// A formula whose value is given too, for readers that show values without
// computing them.
void EcritFormule(Classeur& classeur, lxw_worksheet* feuille, lxw_row_t ligne, lxw_col_t colonne,
    const std::string& formule, double valeur)
{
    classeur.verifie(
        X().worksheet_write_formula_num(feuille, ligne, colonne, ("=" + formule).c_str(), nullptr, valeur));
}

// The width of each column of the summary sheet, in characters.
using LargeursSynthese = std::array<std::size_t, std::size(messages::EnTetesSynthese)>;

// The short answers of a field, and those its figures leave out, beside it
// and on the lines below: row after row, as the rows of a sheet are written.
lxw_row_t EcritReponsesDuChamp(Classeur& classeur, lxw_worksheet* feuille, const SyntheseChamp& champ,
    const std::string& plage, lxw_row_t ligne, LargeursSynthese& largeurs)
{
    const auto elargit = [&](ColonneSynthese colonne, std::string_view texte) {
        largeurs[colonne] = std::max(largeurs[colonne], LargeurDuTexte(texte));
    };
    const auto parFormule = CompteParFormule(champ.valeurs);
    const std::size_t lignes = std::max({champ.valeurs.size(), champ.nonComptees.size(), std::size_t{1}});
    for (std::size_t i = 0; i < lignes; ++i) {
        const lxw_row_t ligneValeur = ligne + static_cast<lxw_row_t>(i);
        if (i < champ.valeurs.size()) {
            const ValeurComptee& valeur = champ.valeurs[i];
            EcritReponse(classeur, feuille, ligneValeur, Reponse, valeur.texte);
            elargit(Reponse, valeur.texte);
            const auto nombre = static_cast<double>(valeur.nombre);
            if (parFormule[i] && !valeur.formesDiverses)
                EcritFormule(classeur, feuille, ligneValeur, Nombre,
                    "COUNTIF(" + plage + "," + Cellule(ligneValeur, Reponse) + ")", nombre);
            else
                classeur.verifie(X().worksheet_write_number(feuille, ligneValeur, Nombre, nombre, nullptr));
        }
        if (i < champ.nonComptees.size()) {
            const ReponseCitee& reponse = champ.nonComptees[i];
            EcritTexte(classeur, feuille, ligneValeur, ReponseNonComptee, reponse.texte, nullptr);
            EcritTexte(classeur, feuille, ligneValeur, ExpediteurNonComptee, reponse.expediteur, nullptr);
            elargit(ReponseNonComptee, reponse.texte);
            elargit(ExpediteurNonComptee, reponse.expediteur);
        }
    }
    return ligne + static_cast<lxw_row_t>(lignes);
}

// One line per field, its short answers beside it and on the lines below.
void EcritSynthese(
    Classeur& classeur, lxw_worksheet* feuille, const std::vector<SyntheseChamp>& synthese, int lignesDuTableau)
{
    LargeursSynthese largeurs{};
    lxw_col_t colonne = 0;
    for (const std::string_view tete : messages::EnTetesSynthese) {
        largeurs[colonne] = LargeurDuTexte(tete);
        EcritTexte(classeur, feuille, 0, colonne++, tete, classeur.gras());
    }
    // Without an answer row a range would be empty: the counts stand alone.
    const bool formules = lignesDuTableau > 1;
    lxw_row_t ligne = 1;
    for (const SyntheseChamp& champ : synthese) {
        const std::string plage = PlageDesReponses(champ.colonne, lignesDuTableau);
        EcritTexte(classeur, feuille, ligne, Question, champ.libelle, nullptr);
        largeurs[Question] = std::max(largeurs[Question], LargeurDuTexte(champ.libelle));
        const auto reponses = static_cast<double>(champ.reponses);
        if (formules)
            EcritFormule(classeur, feuille, ligne, Reponses, "COUNTA(" + plage + ")", reponses);
        else
            classeur.verifie(X().worksheet_write_number(feuille, ligne, Reponses, reponses, nullptr));
        // Answers read with some freedom ("2 (peut-être 3)") are text in the
        // table: a formula would leave them out. Answers that are no numbers
        // are text too, and left out by the formulas as by the summary.
        if (const auto& stats = champ.statistiques; stats && champ.aVerifier.empty()) {
            EcritFormule(classeur, feuille, ligne, Somme, "SUM(" + plage + ")", stats->somme);
            EcritFormule(classeur, feuille, ligne, Moyenne, "AVERAGE(" + plage + ")", stats->moyenne);
            EcritFormule(classeur, feuille, ligne, Minimum, "MIN(" + plage + ")", stats->minimum);
            EcritFormule(classeur, feuille, ligne, Maximum, "MAX(" + plage + ")", stats->maximum);
        } else if (stats) {
            for (const auto& [colonneStat, valeur] :
                {std::pair(Somme, stats->somme), std::pair(Moyenne, stats->moyenne), std::pair(Minimum, stats->minimum),
                    std::pair(Maximum, stats->maximum)})
                classeur.verifie(X().worksheet_write_number(feuille, ligne, colonneStat, valeur, nullptr));
        }
        if (!champ.nonComptees.empty()) {
            classeur.verifie(X().worksheet_write_number(
                feuille, ligne, NonComptees, static_cast<double>(champ.nonComptees.size()), nullptr));
        }
        ligne = EcritReponsesDuChamp(classeur, feuille, champ, plage, ligne, largeurs);
    }
    for (const ColonneSynthese texte : {Question, Reponse, NonComptees, ReponseNonComptee, ExpediteurNonComptee})
        AjusteColonne(classeur, feuille, texte, largeurs[texte]);
    X().worksheet_freeze_panes(feuille, 1, 0);
}

// A workbook is a zip archive: complete only when it ends with the record
// that closes the archive's directory (the library writes no comment after it).
bool ClasseurComplet(const std::string& chemin)
{
    constexpr std::string_view FinDArchive = "PK\x05\x06";
    constexpr std::uint64_t TailleFin = 22;
    const auto taille = esd::TailleFichier(chemin);
    if (!taille || *taille < TailleFin)
        return false;
    const auto fin = esd::LisPlage(chemin, *taille - TailleFin, FinDArchive.size());
    return fin && *fin == FinDArchive;
}

}  // namespace

std::size_t EnregistreTableauXLSX(const TableauDepouillement& tableau, const std::string& NomFichier)
{
    ExigeNom(NomFichier);
    if (!Xlsx())
        throw ErreurFichier(messages::BibliothequeXlsxAbsente(NomFichier));
    if (tableau.nbLignes() > LXW_ROW_MAX)
        throw ErreurFichier(messages::TropDeLignes(NomFichier, LXW_ROW_MAX));
    const auto synthese = Synthese(tableau);
    std::size_t coupees = 0;
    esd::FichierRemplacant fichier(NomFichier);
    if (!fichier.ouvert())
        VerifieEcriture(NomFichier, esd::ResultatEcriture::CreationImpossible, fichier.erreur());
    {
        // The library tells its failures on the standard error, in English:
        // the user is told them here, in French, instead.
        const esd::SortieErreurMuette muette;
        // The library prints values, widths and margins with the C
        // library: in the window's French locale they would read "1,5",
        // which a spreadsheet takes for 1.
        const esd::NombresNeutres nombres;
        // The library writes the temporary file by its name; it takes the
        // target's name only once the library has closed it whole.
        Classeur classeur(fichier.cheminTemporaire(), esd::DossierDuChemin(fichier.cheminTemporaire()));
        if (lxw_worksheet* feuille = classeur.feuille(messages::FeuilleTableau))
            EcritTableau(classeur, feuille, tableau);
        if (lxw_worksheet* feuille = classeur.feuille(messages::FeuilleSynthese))
            EcritSynthese(classeur, feuille, synthese, tableau.nbLignes());
        if (classeur.ferme() != LXW_NO_ERROR)
            fichier.echoue(classeur.erreurSysteme());
        coupees = classeur.coupees();
    }
    if (!ClasseurComplet(fichier.cheminTemporaire()))
        fichier.echoue(0);  // the cause, if any, was given above
    const esd::ResultatEcriture resultat = fichier.termine();
    VerifieEcriture(NomFichier, resultat, fichier.erreur());
    return coupees;
}

}  // namespace workflow
