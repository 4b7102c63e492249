// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "rapport/rapport_pdf.h"

// talvorin-cli rapport [--adresses] DOSSIER FICHIER.pdf: the PDF report of
// the reference.
int Rapport(const std::string& dossier, const std::string& fichier, rapport::Adresses adresses);
