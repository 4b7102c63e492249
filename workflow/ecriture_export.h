// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every export does before and after writing its file.

#include <string>

#include "esd/fichier.h"

namespace workflow {

// Throws ErreurFichier when no file was named.
void ExigeNom(const std::string& NomFichier);
// Throws ErreurFichier, naming the file and the cause behind `erreur` (the
// system's error number, 0 when none is known), unless it was written.
void VerifieEcriture(const std::string& NomFichier, esd::ResultatEcriture resultat, int erreur = 0);

}  // namespace workflow
