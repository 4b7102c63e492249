// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "esd/ecrivain.h"
#include "support/dossier_temporaire.h"
#include "support/limite_taille.h"

using esd::Creation;
using esd::ResultatEcriture;

namespace {

TEST(EcrivainDetaille, TellsATakenNameFromAShortWrite)
{
    test::DossierTemporaire dossier;
    test::EcritOctets(dossier / "pris.txt", "corrigé");
    // Ecris1 gathers text outside any object of the test, and FermeEcrit1Detaille writes it out. A
    // failure must drop that text too, as the last check shows.
    esd::Ecris1("nouveau");
    EXPECT_EQ(
        esd::FermeEcrit1Detaille(dossier / "pris.txt", Creation::Exclusive), ResultatEcriture::CreationImpossible);
    EXPECT_EQ(test::LitOctets(dossier / "pris.txt"), "corrigé");
    {
        // Four bytes allowed for a text of fourteen: the file can be created but not filled, hence
        // a different result from the taken name.
        test::LimiteTailleFichiers limite(4);
        esd::Ecris1("bien trop long");
        EXPECT_EQ(
            esd::FermeEcrit1Detaille(dossier / "court.txt", Creation::Exclusive), ResultatEcriture::EcritureIncomplete);
    }
    esd::Ecris1("neuf");
    EXPECT_EQ(esd::FermeEcrit1Detaille(dossier / "neuf.txt", Creation::Exclusive), ResultatEcriture::Ecrit);
    EXPECT_EQ(test::LitOctets(dossier / "neuf.txt"), "neuf");
}

}  // namespace
