// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "workflow/envoi.h"

namespace workflow {

// What the provider of the sender's address says of sending, from the
// providers' table: its submission server when the account names none of its
// own, its pace in place of the cautious defaults, and whether it files the
// copies in the Sent folder itself. An address the table does not know
// changes nothing.
void AppliqueLeFournisseur(CompteEnvoi& compte);

}  // namespace workflow
