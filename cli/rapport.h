// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// talvorin-cli rapport DOSSIER FICHIER.pdf: the PDF report of the reference.
int Rapport(const std::string& dossier, const std::string& fichier);
