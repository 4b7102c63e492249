// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/envoi_fournisseur.h"

#include "workflow/fournisseurs.h"

namespace workflow {

// Merges the provider's entry into the account in place, so it has to run before the account is
// used for sending.
void AppliqueLeFournisseur(CompteEnvoi& compte)
{
    const auto fournisseur = FournisseurDeLAdresse(compte.expediteur.adresse);
    if (!fournisseur)
        return;
    // Host, port and TLS mode are replaced together, so a server named by the account never ends
    // up with the table's port.
    if (compte.compte.smtp.hote.empty() && fournisseur->smtp) {
        compte.compte.smtp.hote = fournisseur->smtp->hote;
        compte.compte.smtp.port = fournisseur->smtp->port;
        compte.compte.smtp.tlsImplicite = fournisseur->smtp->securite == SecuriteServeur::Tls;
    }
    // Zero here leaves the account's own value standing.
    if (fournisseur->envoi.parMinute > 0)
        compte.regles.parMinute = fournisseur->envoi.parMinute;
    if (fournisseur->envoi.parJour > 0)
        compte.regles.parJour = fournisseur->envoi.parJour;
    compte.regles.copieParLeServeur
        = compte.regles.copieParLeServeur || fournisseur->envoi.copieEnvoyesParLeFournisseur;
}

}  // namespace workflow
