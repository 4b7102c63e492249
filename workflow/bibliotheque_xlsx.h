// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libxlsxwriter, loaded at the first workbook: it needs the system's whole
// cryptographic library, whose loading would cost every tally and every start
// of the window about as much as reading a thousand answer files.

#include <xlsxwriter.h>

namespace workflow {

struct FonctionsXlsx {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_text_wrap) format_set_text_wrap;
    decltype(&::format_set_align) format_set_align;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::worksheet_autofilter) worksheet_autofilter;
    decltype(&::lxw_rowcol_to_cell) lxw_rowcol_to_cell;
    decltype(&::lxw_rowcol_to_range_abs) lxw_rowcol_to_range_abs;
};

// Every function found, or nothing when the library or one of them is missing.
const FonctionsXlsx* Xlsx();

}  // namespace workflow
