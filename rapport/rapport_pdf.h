// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of a tally as an A4 PDF report to share: the reference, the
// date, the counts, per question its figures and a bar chart, the free-text
// answers, and when the people asked are known the response rate and who has
// not answered; each page numbered.

#include <string>

#include "workflow/resultats.h"

namespace rapport {

// The bars of the charts, in every report.
inline constexpr unsigned CouleurBarres = 0x2E6DB4;

// At most this many free-text answers, or answers to check, of a question
// are written out; the table holds them all.
inline constexpr std::size_t ReponsesLibresMax = 500;

// Whether the respondents' e-mail addresses stand beside their answers. A
// report goes to people who need not know them: left out unless asked.
enum class Adresses { Omises, Montrees };

// Written whole or not at all; throws workflow::ErreurFichier, naming the
// file, when it cannot be. Needs a QGuiApplication (for the fonts).
void EcritRapportPdf(
    const workflow::Resultats& resultats, const std::string& NomFichier, Adresses adresses = Adresses::Omises);

}  // namespace rapport
