// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/bibliotheque_xlsx.h"

#include <optional>

#include "esd/bibliotheque.h"

namespace workflow {

namespace {

template <typename Fonction> bool Trouve(void* bibliotheque, const char* nom, Fonction& fonction)
{
    fonction = reinterpret_cast<Fonction>(esd::Symbole(bibliotheque, nom));
    return fonction != nullptr;
}

std::optional<FonctionsXlsx> Charge()
{
    void* const bibliotheque = esd::ChargeBibliotheque(TALVORIN_XLSXWRITER_SONAME);
    FonctionsXlsx f{};
    const bool toutes = Trouve(bibliotheque, "workbook_new_opt", f.workbook_new_opt)
        && Trouve(bibliotheque, "workbook_add_format", f.workbook_add_format)
        && Trouve(bibliotheque, "workbook_add_worksheet", f.workbook_add_worksheet)
        && Trouve(bibliotheque, "workbook_close", f.workbook_close)
        && Trouve(bibliotheque, "format_set_bold", f.format_set_bold)
        && Trouve(bibliotheque, "format_set_text_wrap", f.format_set_text_wrap)
        && Trouve(bibliotheque, "format_set_align", f.format_set_align)
        && Trouve(bibliotheque, "worksheet_write_string", f.worksheet_write_string)
        && Trouve(bibliotheque, "worksheet_write_number", f.worksheet_write_number)
        && Trouve(bibliotheque, "worksheet_write_formula_num", f.worksheet_write_formula_num)
        && Trouve(bibliotheque, "worksheet_set_column", f.worksheet_set_column)
        && Trouve(bibliotheque, "worksheet_freeze_panes", f.worksheet_freeze_panes)
        && Trouve(bibliotheque, "worksheet_autofilter", f.worksheet_autofilter)
        && Trouve(bibliotheque, "lxw_rowcol_to_cell", f.lxw_rowcol_to_cell)
        && Trouve(bibliotheque, "lxw_rowcol_to_range_abs", f.lxw_rowcol_to_range_abs);
    return toutes ? std::optional(f) : std::nullopt;
}

}  // namespace

const FonctionsXlsx* Xlsx()
{
    // Loaded once, by the first thread that asks.
    static const std::optional<FonctionsXlsx> fonctions = Charge();
    return fonctions ? &*fonctions : nullptr;
}

}  // namespace workflow
